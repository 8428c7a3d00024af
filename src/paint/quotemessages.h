#pragma once

#include "core/quotes/quotesavesequence.h"
#include "core/quotes/quotestore.h"

class Messenger;

/// The words the program and the data tool tell a quote's load and save in, and
/// the save sequence's questions asked through a messenger.
class QuoteMessages : public QuoteSaveDialogue {
public:
    explicit QuoteMessages(Messenger &messenger) : m_messenger(messenger) {}

    /// Tells why quote `quoteNum` was not loaded; nothing after a load that worked.
    static void tellLoadFailure(Messenger &messenger, const QuoteStore::LoadOutcome &loaded, const QString &quoteNum);
    /// Tells why a save failed, naming its step; nothing for a conflict, which is asked about.
    static void tellSaveFailure(Messenger &messenger, const QuoteStore::SaveOutcome &saved);
    /// The question or refusal shown for a conflict.
    static QString conflictMessage(QuoteStore::Conflict conflict);
    /// The refusal of a text the save does not take.
    static QString refusalText(const TextRefusal &refusal);

    void busy(bool on) override;
    void nothingToSave() override;
    void refuse(const TextRefusal &refusal) override;
    bool saveWithoutMissing() override;
    void calculationFailed(const Totals &totals) override;
    bool overwriteChanged() override;
    void invoicedElsewhere() override;
    bool tryAgain(const QuoteStore::SaveOutcome &failed) override;

private:
    Messenger &m_messenger;
};
