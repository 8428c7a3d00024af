/*
 * Adds or deletes one category, with --delete choosing between the two. Conflicting options and
 * unacceptable names are refused before the file is opened. CategoryMaintenance then does the work
 * and hands back an outcome, which becomes either one error line or the printed list of
 * categories.
 */
#include "datatool/categorycommand.h"

#include "core/admin/categorymaintenance.h"
#include "core/app/appstate.h"
#include "core/data/schema.h"

#include <QCommandLineParser>
#include <cstdio>

TALLYMAN_COMMAND(CategoryCommand)

QList<QCommandLineOption> CategoryCommand::options() const
{
    return {QCommandLineOption(QStringLiteral("before"), QStringLiteral("Add the category just before CATEGORY."),
                               QStringLiteral("CATEGORY")),
            QCommandLineOption(QStringLiteral("delete"), QStringLiteral("Delete the category (refused while it has items)."))};
}

int CategoryCommand::run(const QCommandLineParser &line)
{
    const QString file = line.positionalArguments().at(0);
    const QString name = line.positionalArguments().at(1);
    const bool remove = line.isSet(QStringLiteral("delete"));
    if (remove && line.isSet(QStringLiteral("before")))
        return fail(QStringLiteral("category: --before and --delete do not go together"));
    const QString before = line.isSet(QStringLiteral("before")) ? line.value(QStringLiteral("before")) : Schema::serviceCategory();
    // Only adding is held to the name rules, so a stored name that breaks them can still be given
    // for deletion.
    if (!remove && (name.trimmed().isEmpty() || !CategoryMaintenance::acceptableText(name.trimmed())))
        return fail(QStringLiteral("category: a name is 1 to 18 characters without \"<\" or \">\""));
    AppState state;
    QString error;
    if (!openShared(state, file, &error))
        return fail(error);
    const CategoryMaintenance::Outcome out = remove ? CategoryMaintenance::remove(state.db(), name, false)
                                                    : CategoryMaintenance::add(state.db(), name, before);
    // An engine error is reported ahead of any refusal; Refusal::None is the one case that goes on
    // to the printing below.
    if (out.error)
        return fail(out.error.description);
    using Refusal = CategoryMaintenance::Refusal;
    switch (out.refused) {
    case Refusal::None:
        break;
    case Refusal::Exists:
        return fail(QStringLiteral("category %1 exists already").arg(name.trimmed()));
    case Refusal::NotFound:
        // The missing category differs by action: adding Hats before Shoes when there is no Shoes
        // names Shoes, while deleting an absent Hats names Hats.
        return fail(QStringLiteral("category %1 is not in the file").arg(remove ? name : before));
    case Refusal::Service:
        return fail(QStringLiteral("category %1 is never deleted").arg(name));
    case Refusal::HasItems:
        return fail(QStringLiteral("category %1 has items; nothing was deleted").arg(name));
    }
    for (const QString &c : out.stored)
        std::printf("%s\n", qPrintable(c));
    return 0;
}
