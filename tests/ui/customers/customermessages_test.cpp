// The words the customer windows show for each outcome of the customer operations.
#include "support/recordingmessenger.h"
#include "ui/customers/customermessages.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

using Records = CustomerRecords;
using Search = CustomerSearch::Outcome;
// Two failures that some methods word differently: one carries the Busy code, the other code 19.
// quoteDeleted(Failed, busy) gives "Could not delete quote at this time", while the same call with
// other gives the number and the text, "19 constraint failed".
const DbError busy = DbError::make(DbError::Busy, QStringLiteral("database is locked"));
const DbError other = DbError::make(19, QStringLiteral("constraint failed"));

// A row pairs one call on CustomerMessages with what the messenger must have recorded after it.
// Rows share no state, so they can be added or reordered as long as their names stay unique.
struct WordsCase {
    const char *name;
    // Makes the call and hands back its bool. The table fills this with auto & lambdas, which
    // receive a const CustomerMessages here, so the methods they call must be const.
    std::function<bool(const CustomerMessages &)> show;
    bool succeeded;
    // Compared even when text is empty: SearchNothingFound expects one beep and no message, while
    // AddedDeclined expects neither.
    int beeps;
    const char *text;  ///< "" when nothing is shown
    // Ignored together with icon when text is empty, because the test returns before it compares
    // them.
    const char *title;
    MsgIcon icon;
};

// Sets the kind and the error and leaves the rest of the outcome at its defaults. Rows such as
// SearchNoText pass no error, since their wording doesn't draw on one.
Search searchOutcome(Search::Kind kind, const DbError &e = {})
{
    Search out;
    out.kind = kind;
    out.error = e;
    return out;
}

// Builds the outcome of a removal that stopped at the given step. The count shows up in the Quotes
// wording: removed = 2 with other gives "Quotes could not be removed:2 constraint failed".
Records::RemoveOutcome removal(Records::Removal step, const DbError &e, int removed = 0)
{
    Records::RemoveOutcome out;
    out.result = step;
    out.error = e;
    out.quotesRemoved = removed;
    return out;
}

// Texts are compared whole, so the joins are part of the expectation: the busy message runs
// straight into the database text as "try againdatabase is locked", and others put a colon with no
// space before it. The lambdas can use busy and other without a capture because those are
// namespace constants. GoogleTest builds test names from the first column, so it must stay unique
// and hold just letters, digits or underscores.
const WordsCase wordsCases[] = {
    {"ReadFound", [](auto &w) { return w.read(Records::Read::Found, {}); }, true, 0, "", "", MsgIcon::None},
    {"ReadFailed", [](auto &w) { return w.read(Records::Read::Failed, busy); }, false, 1,
     "Customer table may be busy, try againdatabase is locked", "", MsgIcon::Exclamation},
    {"ReadNotFound", [](auto &w) { return w.read(Records::Read::NotFound, {}); }, false, 1, "Customer not found",
     "ERROR", MsgIcon::Exclamation},
    {"OpenedFailed", [](auto &w) { return w.opened(Records::Read::Failed, busy, "41"); }, false, 1,
     "Unable to obtain data", "", MsgIcon::Information},
    {"OpenedNotFound", [](auto &w) { return w.opened(Records::Read::NotFound, {}, "41"); }, false, 1,
     "Customer 41 not located", "", MsgIcon::Information},
    {"AddedDeclined", [](auto &w) { return w.added(Records::Added::Declined, {}); }, false, 0, "", "", MsgIcon::None},
    {"AddedDuplicate", [](auto &w) { return w.added(Records::Added::Duplicate, other); }, false, 1,
     "Customer already exists, reset Customer Number.", "ERROR", MsgIcon::Exclamation},
    {"AddedFailed", [](auto &w) { return w.added(Records::Added::Failed, other); }, false, 1,
     "Could not add:constraint failed", "ERROR", MsgIcon::Exclamation},
    {"EditedDeclined", [](auto &w) { return w.edited(Records::Edited::Declined, {}); }, false, 0, "", "",
     MsgIcon::None},
    {"EditedNotFound", [](auto &w) { return w.edited(Records::Edited::NotFound, {}); }, false, 1,
     "Customer not found", "ERROR", MsgIcon::Exclamation},
    {"EditedReadFailed", [](auto &w) { return w.edited(Records::Edited::ReadFailed, other); }, false, 1,
     "Customer table error:constraint failed", "ERROR", MsgIcon::Exclamation},
    {"EditedWriteFailed", [](auto &w) { return w.edited(Records::Edited::WriteFailed, other); }, false, 1,
     "Could not update customer data:constraint failed", "ERROR", MsgIcon::Exclamation},
    {"RemovedNotFound", [](auto &w) { return w.removed(removal(Records::Removal::NotFound, {})); }, false, 1,
     "Customer not found", "ERROR", MsgIcon::Exclamation},
    {"RemovedBegin", [](auto &w) { return w.removed(removal(Records::Removal::Begin, busy)); }, false, 1,
     "Customer could not be found:database is locked", "UPDATE ERROR", MsgIcon::Exclamation},
    {"RemovedCheck", [](auto &w) { return w.removed(removal(Records::Removal::Check, busy)); }, false, 1,
     "Customer table may be busy, try againdatabase is locked", "", MsgIcon::Exclamation},
    {"RemovedQuotes", [](auto &w) { return w.removed(removal(Records::Removal::Quotes, other, 2)); }, false, 1,
     "Quotes could not be removed:2 constraint failed", "UPDATE ERROR", MsgIcon::Exclamation},
    {"RemovedCustomer", [](auto &w) { return w.removed(removal(Records::Removal::Customer, other)); }, false, 1,
     "Customer could not be deleted:constraint failed", "UPDATE ERROR", MsgIcon::Exclamation},
    {"RemovedCommit", [](auto &w) { return w.removed(removal(Records::Removal::Commit, busy)); }, false, 1,
     "Unable to save changes:database is locked", "UPDATE ERROR", MsgIcon::Exclamation},
    {"QuotesListFailed", [](auto &w) { return w.quotesListed(busy); }, false, 1,
     "Can't access quotes, may be busy:database is locked", "Cancelled", MsgIcon::Information},
    {"QuoteDeleteBusy", [](auto &w) { return w.quoteDeleted(CustomerQuoteList::Deletion::Busy, busy); }, false, 1,
     "Can't access quotes, may be busy", "Canceled", MsgIcon::Information},
    {"QuoteDeleteNotFound", [](auto &w) { return w.quoteDeleted(CustomerQuoteList::Deletion::NotFound, {}); }, false,
     1, "this quote not found in Quotes list", "UPDATE ERROR", MsgIcon::Exclamation},
    {"QuoteDeleteBusyLater", [](auto &w) { return w.quoteDeleted(CustomerQuoteList::Deletion::Failed, busy); },
     false, 1, "Could not delete quote at this time", "UPDATE ERROR", MsgIcon::Exclamation},
    {"QuoteDeleteFailed", [](auto &w) { return w.quoteDeleted(CustomerQuoteList::Deletion::Failed, other); }, false,
     1, "19 constraint failed", "UPDATE ERROR", MsgIcon::Exclamation},
    {"SearchNothingFound", [](auto &w) { return w.searched(searchOutcome(Search::NothingFound)); }, false, 1, "",
     "", MsgIcon::None},
    {"SearchQuoteNotFound", [](auto &w) { return w.searched(searchOutcome(Search::QuoteNotFound)); }, false, 1, "",
     "", MsgIcon::None},
    {"SearchNoText", [](auto &w) { return w.searched(searchOutcome(Search::NoText)); }, false, 1,
     "Enter a search string", "", MsgIcon::Information},
    {"SearchNoAccount", [](auto &w) { return w.searched(searchOutcome(Search::NoAccount)); }, false, 1,
     "Select an Account name", "", MsgIcon::None},
    {"SearchQuoteLookupFailed", [](auto &w) { return w.searched(searchOutcome(Search::QuoteLookupFailed, busy)); },
     false, 1, "Error:database is locked", "", MsgIcon::Information},
    {"SearchFailed", [](auto &w) { return w.searched(searchOutcome(Search::Failed, busy)); }, false, 1,
     "Can't load customers:database is locked", "", MsgIcon::None},
    {"UnpaidFailed", [](auto &w) { return w.unpaidFound(UnpaidInvoices::Outcome::Failed, other); }, false, 1,
     "constraint failed", "ERROR", MsgIcon::Exclamation},
    {"UnpaidNoData", [](auto &w) { return w.unpaidFound(UnpaidInvoices::Outcome::NoData, {}); }, false, 1,
     "No data is available", "", MsgIcon::None},
    {"UnpaidFound", [](auto &w) { return w.unpaidFound(UnpaidInvoices::Outcome::Found, {}); }, true, 0, "", "",
     MsgIcon::None},
};

// Has no set-up of its own; it exists to hand the table rows to TEST_P as parameters.
class CustomerWords : public ::testing::TestWithParam<WordsCase> {};

// Plays one row: make the call on a fresh messenger, then compare the returned bool, the beeps and
// the one message recorded.
TEST_P(CustomerWords, EachOutcomeShowsItsOwnWords)
{
    const WordsCase &c = GetParam();
    // Local to the run, so one row can't add to the beeps or messages counted for the next.
    RecordingMessenger messenger;
    EXPECT_EQ(c.show(CustomerMessages(messenger)), c.succeeded);
    EXPECT_EQ(messenger.beeps, c.beeps);
    // An empty expected text means that nothing may be shown, whether or not there was a beep.
    // There is then no message whose title or icon could be compared.
    if (*c.text == '\0') {
        EXPECT_TRUE(messenger.shown.isEmpty());
        return;
    }
    // ASSERT rather than EXPECT: with an empty list, the shown[0] below would read past its end.
    ASSERT_EQ(messenger.shown.size(), 1);
    EXPECT_EQ(messenger.shown[0].text, QString::fromUtf8(c.text));
    EXPECT_EQ(messenger.shown[0].title, QString::fromUtf8(c.title));
    EXPECT_EQ(messenger.shown[0].icon, c.icon);
}

// Names the runs after the rows, for example
// Customers/CustomerWords.EachOutcomeShowsItsOwnWords/ReadFound, so a failure points to its row
// and not to an index.
INSTANTIATE_TEST_SUITE_P(Customers, CustomerWords, ::testing::ValuesIn(wordsCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Covers the two yes/no questions, whose bool follows the user's answer rather than the outcome of
// an operation.
TEST(CustomerQuestions, AreAskedWithTheirButtonsAndFollowTheAnswer)
{
    RecordingMessenger messenger;
    const CustomerMessages words(messenger);
    // Queued before the questions are asked and taken in the same order: Yes goes to
    // overwriteTaken, No to saveOverChange. Swapping these two lines would make both expectations
    // fail.
    messenger.answer(MsgAnswer::Yes);
    messenger.answer(MsgAnswer::No);
    EXPECT_TRUE(words.overwriteTaken());
    EXPECT_FALSE(words.saveOverChange());
    // Both messages must be there before shown[0] and shown[1] are read.
    ASSERT_EQ(messenger.shown.size(), 2);
    EXPECT_EQ(messenger.shown[0].text, "Customer exists, Overwrite...");
    EXPECT_EQ(messenger.shown[0].title, "Warning");
    EXPECT_EQ(messenger.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(messenger.shown[1].text,
              "This customer was changed by another user since you opened it. Save your version anyway?");
    EXPECT_EQ(messenger.shown[1].title, "WARNING");
    EXPECT_EQ(messenger.shown[1].icon, MsgIcon::Question);
    // Only the change question beeps, as every warning does.
    EXPECT_EQ(messenger.beeps, 1);
}

} // namespace
