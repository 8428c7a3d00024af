/*
 * Changes company texts named on the command line. Each --set is first resolved to a field number
 * and a text, so a bad one is refused with the file untouched. The stored texts are then loaded,
 * the changes laid over a copy, and both lists given to CompanyInfo::save.
 */
#include "datatool/companycommand.h"

#include "core/admin/companyinfo.h"
#include "core/app/appstate.h"

#include <QCommandLineParser>
#include <cstdio>

TALLYMAN_COMMAND(CompanyCommand)

QList<QCommandLineOption> CompanyCommand::options() const
{
    return {QCommandLineOption(QStringLiteral("set"), QStringLiteral("Write TEXT into the Admin row's COLUMN (one of "
                                                                     "the six company columns)."),
                               QStringLiteral("COLUMN=TEXT"))};
}

int CompanyCommand::run(const QCommandLineParser &line)
{
    QStringList columns;
    // Filled in field order, so a position in this list is the field number used to index the
    // texts later.
    for (int f = 0; f < CompanyInfo::FieldCount; ++f)
        columns << CompanyInfo::column(CompanyInfo::Field(f));
    const QString usageLine = QStringLiteral("  usage: tallyman-data ") + usage();
    const QStringList sets = line.values(QStringLiteral("set"));
    if (sets.isEmpty())
        return fail(QStringLiteral("company needs --set COLUMN=TEXT") + usageLine);
    // Checked before the file is opened.
    QList<std::pair<qsizetype, QString>> changes;
    for (const QString &set : sets) {
        const qsizetype equals = set.indexOf(u'=');
        qsizetype field = -1;
        // A set without "=" gives -1 and one starting with it gives 0; both skip the search and
        // are refused below.
        for (qsizetype f = 0; equals > 0 && f < columns.size(); ++f) {
            if (columns.at(f).compare(set.left(equals), Qt::CaseInsensitive) == 0)
                field = f;
        }
        if (field < 0)
            return fail(QStringLiteral("company --set needs COLUMN=TEXT with COLUMN one of %1, not %2")
                            .arg(columns.join(QStringLiteral(", ")), set)
                        + usageLine);
        // "ABC=" has size 4 with the sign at 3, so nothing follows it. Only the first sign splits,
        // so the text may contain others.
        if (set.size() == equals + 1)
            return fail(QStringLiteral("company: the text of %1 cannot be empty").arg(columns.at(field)));
        changes.append({field, set.mid(equals + 1)});
    }
    AppState state;
    QString error;
    if (!openShared(state, line.positionalArguments().at(0), &error))
        return fail(error);
    QStringList loaded;
    QList<int> sizes;
    if (const DbError e = CompanyInfo::load(state.db(), &loaded, &sizes))
        return fail(e.description);
    QStringList texts = loaded;
    // Changes apply in the order given, so the last one wins when a column is named twice.
    for (const auto &[field, text] : std::as_const(changes))
        texts[field] = text;
    if (const DbError e = CompanyInfo::save(state, loaded, texts))
        return fail(e.description);
    std::printf("company information changed\n");
    return 0;
}
