// The words the inventory windows show for each outcome of the item operations.
#include "support/recordingmessenger.h"
#include "ui/inventory/itemmessages.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

using S = ItemStore::Saved;
using R = ItemStore::Removed;
// Stands in for a database failure in both the save and the remove case, where its text is
// expected as it is, with no title and no icon.
const DbError overflow = DbError::make(6, QStringLiteral("Overflow"));

// Fills in the number alone, which is the one part of the item that the expected words repeat.
ItemRec numbered(const char *number)
{
    ItemRec it;
    it.itemNum = QString::fromLatin1(number);
    return it;
}

struct WordsCase {
    const char *name;
    std::function<bool(const ItemMessages &)> show;
    // What the call returns, apart from whether anything is shown: a declined save is silent and
    // yet returns false.
    bool succeeded;
    const char *text;  ///< "" when nothing is shown
    const char *title;
    MsgIcon icon;
};

// A failed listing puts its own words before the database's text, while a failed save or removal
// shows that text bare. In NumberUsed the number appears as given, "pc-1", next to the category
// handed in with it.
const WordsCase wordsCases[] = {
    {"Listed", [](auto &w) { return w.listed({}); }, true, "", "", MsgIcon::None},
    {"ListFailed", [](auto &w) { return w.listed(DbError::make(13, QStringLiteral("item PC-2: Type mismatch"))); },
     false, "Not able to read data:item PC-2: Type mismatch", "ERROR", MsgIcon::Exclamation},
    {"Stored", [](auto &w) { return w.saved(S::Stored, numbered("A1"), QString(), {}); }, true, "", "",
     MsgIcon::None},
    {"Declined", [](auto &w) { return w.saved(S::Declined, numbered("A1"), QString(), {}); }, false, "", "",
     MsgIcon::None},
    {"EditedItemGone", [](auto &w) { return w.saved(S::NotFound, numbered("PC-2"), QString(), {}); }, false,
     "PC-2 not found.", "ERROR", MsgIcon::Information},
    {"NumberRefused", [](auto &w) { return w.saved(S::Refused, numbered("A|B"), QString(), {}); }, false,
     "An item number cannot hold \"|\": quotes use it to separate the parts of their lines.", "ERROR",
     MsgIcon::Information},
    {"NumberUsed", [](auto &w) { return w.saved(S::Exists, numbered("pc-1"), QStringLiteral("Hardware"), {}); },
     false, "Item:pc-1 currently exists in Category  Hardware", "ERROR", MsgIcon::Information},
    {"SaveFailed", [](auto &w) { return w.saved(S::Failed, numbered("A1"), QString(), overflow); }, false,
     "Overflow", "", MsgIcon::None},
    {"Removed", [](auto &w) { return w.removed(R::Removed, {}); }, true, "", "", MsgIcon::None},
    {"RemovedMeanwhile", [](auto &w) { return w.removed(R::NotFound, {}); }, false,
     "Item not found, may already be deleted.", "ERROR", MsgIcon::Information},
    {"RemoveFailed", [](auto &w) { return w.removed(R::Failed, overflow); }, false, "Overflow", "", MsgIcon::None},
};

class ItemWords : public ::testing::TestWithParam<WordsCase> {};

// Runs once for each row of the table, with a new messenger each time, so the beep and message
// counts belong to that single call.
TEST_P(ItemWords, EachOutcomeShowsItsOwnWordsWithABeep)
{
    const WordsCase &c = GetParam();
    RecordingMessenger messenger;
    EXPECT_EQ(c.show(ItemMessages(messenger)), c.succeeded);
    // Silent outcomes must not beep either. The return is needed because there is no message for
    // the checks below to look at.
    if (*c.text == '\0') {
        EXPECT_TRUE(messenger.shown.isEmpty());
        EXPECT_EQ(messenger.beeps, 0);
        return;
    }
    // Ends the test unless there is exactly one message, since the next lines index it.
    ASSERT_EQ(messenger.shown.size(), 1);
    EXPECT_EQ(messenger.shown[0].text, QString::fromUtf8(c.text));
    EXPECT_EQ(messenger.shown[0].title, QString::fromUtf8(c.title));
    EXPECT_EQ(messenger.shown[0].icon, c.icon);
    EXPECT_EQ(messenger.beeps, 1);
}

// Uses the row's name in place of a running number in the test's name, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Inventory, ItemWords, ::testing::ValuesIn(wordsCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ItemQuestions, AreAskedWithYesAndNoAndFollowTheAnswer)
{
    RecordingMessenger messenger;
    const ItemMessages words(messenger);
    // The answers are set before the questions are asked and are used in this order: No for the
    // save, Yes for the delete. As they differ, a method that ignored its answer would fail one of
    // the two checks.
    messenger.answer(MsgAnswer::No);
    messenger.answer(MsgAnswer::Yes);
    EXPECT_FALSE(words.saveOverChange());
    EXPECT_TRUE(words.deleteConfirmed(QStringLiteral("C5")));
    ASSERT_EQ(messenger.shown.size(), 2);
    EXPECT_EQ(messenger.shown[0].text,
              "This item was changed by another user since you opened it. Save your version anyway?");
    EXPECT_EQ(messenger.shown[0].title, "WARNING");
    EXPECT_EQ(messenger.shown[1].text, "Delete Item C5");
    EXPECT_EQ(messenger.shown[1].title, "Wait");
    for (const RecordingMessenger::Shown &s : messenger.shown) {
        EXPECT_EQ(s.icon, MsgIcon::Question);
        EXPECT_EQ(s.buttons, MsgButtons::YesNo);
    }
}

} // namespace
