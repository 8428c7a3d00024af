/*
 * Finds customers by company, last name, city, number, account or quote number. find() validates
 * the input, turns it into one bound value, and lets list() run the statement that belongs to the
 * mode. A quote number takes an extra step: its owner is looked up first, and the search goes on
 * by that customer's number. The outcome separates missing input, no match and a database failure.
 */
#include "core/customers/customersearch.h"

#include <array>

#include "core/app/appstate.h"

#include <QSqlError>

namespace {

const QString &listColumns()
{
    static const QString cols =
        QStringLiteral("SELECT CustomerID, First_Name, Last_Name, Company FROM customers ");
    return cols;
}

} // namespace

CustomerSearch::CustomerSearch(AppState &state) : m_state(state) {}

qint64 CustomerSearch::numericValue(const QString &text)
{
    // Reads a leading number and stops at the first other character: " -42x7" gives -42, and text
    // without leading digits gives 0.
    const QString s = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s.at(i) == u'-' || s.at(i) == u'+'))
        negative = s.at(i++) == u'-';
    // Eighteen nines still fit a qint64. The check below 128 is needed because isDigit() also
    // accepts digits of other scripts, for which subtracting '0' would give a wrong value.
    qint64 value = 0;
    // Beyond 18 digits no record can match any more; stop before overflowing.
    for (int digits = 0; i < s.size() && s.at(i).isDigit() && s.at(i).unicode() < 128 && digits < 18;
         ++i, ++digits)
        value = value * 10 + (s.at(i).unicode() - u'0');
    return negative ? -value : value;
}

QString CustomerSearch::countLabel(int count)
{
    // Pads to four digits but never cuts: 7 gives ":0007" and 12345 gives ":12345".
    return u':' + QStringLiteral("%1").arg(count, 4, 10, QLatin1Char('0'));
}

QString CustomerSearch::statement(const Database &db, Mode mode)
{
    // Built once per engine: every search runs one of these.
    const auto texts = [&db] {
        return std::array<QString, ModeCount>{
            listColumns() + QStringLiteral("WHERE ") + db.beginsWith(QStringLiteral("Company")),
            listColumns() + QStringLiteral("WHERE ") + db.beginsWith(QStringLiteral("Last_Name")),
            listColumns() + QStringLiteral("WHERE ") + db.beginsWith(QStringLiteral("City")),
            listColumns() + QStringLiteral("WHERE CustomerID = ?"),
            listColumns() + QStringLiteral("WHERE AcctName = ?"),
            listColumns() + QStringLiteral("WHERE CustomerID = ?"),
        };
    };
    // The texts are picked by the mode's value, so reordering the modes without the array would
    // run the wrong search.
    static_assert(Company == 0 && LastName == 1 && City == 2 && CustNumber == 3 && Account == 4 && QuoteNumber == 5);
    if (db.isServer()) {
        // Server and file engines keep separate texts, because the prefix condition comes from the
        // database object passed in. A single static would hold whichever engine asked first.
        static const std::array<QString, ModeCount> server = texts();
        return server[mode];
    }
    static const std::array<QString, ModeCount> file = texts();
    return file[mode];
}

QString CustomerSearch::quoteOwnerStatement()
{
    return QStringLiteral("SELECT customerID FROM quotes WHERE QuoteNum = ?");
}

QVariant CustomerSearch::boundValue(Mode mode, const QString &text)
{
    switch (mode) {
    case Company:
    case LastName:
    case City:
        return Database::likePrefix(text);
    case Account:
        return text;
    case CustNumber:
    case QuoteNumber:
        break;
    }
    return numericValue(text);
}

CustomerSearch::Outcome CustomerSearch::find(int modeIndex, const QString &text, const QString &account)
{
    Outcome out;
    // An index outside the modes, such as -1 for no selection, searches by company.
    const Mode mode = modeIndex >= 0 && modeIndex < ModeCount ? Mode(modeIndex) : Company;
    const QString s = text.trimmed();
    if (mode == Account && account.isEmpty()) {
        out.kind = Outcome::NoAccount;
        return out;
    }
    if (mode != Account && s.isEmpty()) {
        out.kind = Outcome::NoText;
        return out;
    }
    // An account search uses `account` alone; whatever stands in `text` is ignored.
    QVariant value = boundValue(mode, mode == Account ? account : s);
    if (mode == QuoteNumber) {
        QVariant owner;
        if ((out.error = m_state.db().scalar(quoteOwnerStatement(), {value}, &owner))) {
            out.kind = Outcome::QuoteLookupFailed;
            return out;
        }
        if (!owner.isValid()) {
            out.kind = Outcome::QuoteNotFound;
            return out;
        }
        // From here the value is a customer number, which the quote mode's statement expects.
        value = owner.toLongLong();
    }
    if ((out.error = list(mode, value, &out.entries))) {
        // list() appends row by row, so a failure midway may leave some entries behind.
        out.entries.clear();
        out.kind = Outcome::Failed;
        return out;
    }
    out.kind = out.entries.isEmpty() ? Outcome::NothingFound : Outcome::Found;
    // A search by number points at one customer, so its entry can be selected at once.
    out.selectFirst = !out.entries.isEmpty() && (mode == CustNumber || mode == QuoteNumber);
    return out;
}

DbError CustomerSearch::list(Mode mode, const QVariant &value, QList<CustomerEntry> *entries)
{
    SelectedRows q;
    DbError e = m_state.db().select(q, statement(m_state.db(), mode), {value});
    while (!e && q.next()) {
        CustomerEntry entry;
        entry.listName = CustomerEntry::nameOf(q.utf8(2), q.utf8(1));
        entry.listCompany = q.text(3);
        entry.listNumber = q.text(0).remove(u' ');
        entries->append(std::move(entry));
    }
    if (!e)
        e = q.error();
    q.finish();
    return e;
}
