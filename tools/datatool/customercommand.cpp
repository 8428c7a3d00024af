/*
 * Changes or deletes one customer from the command line. Once the options are checked and the file
 * is open, --delete goes straight to CustomerRecords::remove and ends there. Otherwise the --set
 * texts are resolved to column positions, the customer is fetched into a buffer, the new texts are
 * laid over it, and the buffer is saved through CustomerWriter::edit. A refusal before that save
 * leaves the customer as stored.
 */
#include "datatool/customercommand.h"

#include "core/app/appstate.h"
#include "core/customers/customerrec.h"
#include "core/customers/customerrecords.h"
#include "core/customers/customerwriter.h"

#include <QCommandLineParser>
#include <cstdio>

TALLYMAN_COMMAND(CustomerCommand)

namespace {

/// A failed deletion in the words the customers window uses, its title first.
QString removalFailure(const CustomerRecords::RemoveOutcome &out)
{
    using R = CustomerRecords::Removal;
    const QString &why = out.error.description;
    switch (out.result) {
    // A success has no failure text; run does not ask for one.
    case R::Removed: break;
    case R::NotFound: return QStringLiteral("ERROR: Customer not found");
    case R::Begin: return QStringLiteral("UPDATE ERROR: Customer could not be found:") + why;
    case R::Check: return QStringLiteral("Customer table may be busy, try again") + why;
    // The count is filled in before the reason is appended, so a %1 inside the reason is left
    // alone.
    case R::Quotes: return QStringLiteral("UPDATE ERROR: Quotes could not be removed:%1 ").arg(out.quotesRemoved) + why;
    case R::Customer: return QStringLiteral("UPDATE ERROR: Customer could not be deleted:") + why;
    case R::Commit: return QStringLiteral("UPDATE ERROR: Unable to save changes:") + why;
    }
    return QString();
}

} // namespace

QList<QCommandLineOption> CustomerCommand::options() const
{
    return {
        QCommandLineOption(QStringLiteral("last"), QStringLiteral("Write this last name over the customer's."),
                           QStringLiteral("NAME")),
        QCommandLineOption(QStringLiteral("set"),
                           QStringLiteral("Write TEXT into the customer's COLUMN (one of the first 19 columns)."),
                           QStringLiteral("COLUMN=TEXT")),
        QCommandLineOption(QStringLiteral("delete"), QStringLiteral("Delete the customer with its quotes.")),
    };
}

int CustomerCommand::run(const QCommandLineParser &line)
{
    const bool rename = line.isSet(QStringLiteral("last")) || line.isSet(QStringLiteral("set"));
    const bool remove = line.isSet(QStringLiteral("delete"));
    // Equal means that neither kind was given or that both were. --last and --set count as one
    // kind and may be combined.
    if (rename == remove)
        return fail(QStringLiteral("customer needs --last NAME, --set COLUMN=TEXT or --delete  usage: tallyman-data ")
                    + usage());
    const QString file = line.positionalArguments().at(0);
    const QString number = line.positionalArguments().at(1);
    const QString lastName = line.value(QStringLiteral("last"));
    AppState state;
    QString error;
    if (!openShared(state, file, &error))
        return fail(error);
    if (remove) {
        const CustomerRecords::RemoveOutcome out = CustomerRecords(state).remove(number);
        if (out.result != CustomerRecords::Removal::Removed)
            return fail(removalFailure(out));
        std::printf("customer %s deleted\n", qPrintable(number));
        return 0;
    }
    // The columns named by --set, by position, checked before anything is read.
    QStringList names;
    if (const DbError e = CustomerWriter::positionNames(state.db(), names))
        return fail(e.description);
    QList<std::pair<qsizetype, QString>> sets;
    for (const QString &set : line.values(QStringLiteral("set"))) {
        // The first equals sign splits the pair, so Notes=a=b writes a=b. With =x the index is 0
        // and with a bare word -1; both keep the loop below from running, so position stays -1 and
        // the pair is refused.
        const qsizetype equals = set.indexOf(u'=');
        qsizetype position = -1;
        // names has to hold at least FieldCount entries, since at() needs a valid index.
        for (qsizetype i = 0; equals > 0 && i < CustomerWriter::FieldCount; ++i) {
            if (names.at(i).compare(set.left(equals), Qt::CaseInsensitive) == 0)
                position = i;
        }
        if (position < 0)
            return fail(QStringLiteral("customer --set needs COLUMN=TEXT with COLUMN one of %1, not %2  "
                                       "usage: tallyman-data %3")
                            .arg(names.mid(0, CustomerWriter::FieldCount).join(QStringLiteral(", ")), set, usage()));
        sets.append({position, set.mid(equals + 1)});
    }
    CustomerRec buf;
    bool found = false;
    if (const DbError e = CustomerRecords(state).fetch(number, buf, &found))
        return fail(e.description);
    if (!found)
        return fail(QStringLiteral("customer %1 not found").arg(number));
    // Asks whether the option was given, not whether its text is empty, so --last with an empty
    // name clears the last name.
    if (line.isSet(QStringLiteral("last")))
        buf.lastName = lastName;
    // Applied in the order given and after --last, so where two of them name one column the later
    // text stays.
    for (const auto &[position, text] : std::as_const(sets))
        buf.text(int(position)) = text;
    // The change count passed is the one fetched just above, in this same run.
    if (const DbError e = CustomerWriter::edit(state.db(), number.toLongLong(),
                                               {buf.positionedValues(), buf.acctName, buf.taxable, std::nullopt},
                                               buf.changeCount, nullptr, nullptr))
        return fail(e.description);
    std::printf("customer %s changed\n", qPrintable(number));
    return 0;
}
