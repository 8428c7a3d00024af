#pragma once

#include "core/data/schema.h"

#include <QString>
#include <QStringList>
#include <array>

/// The customer record exchanged with the customer editor: the first twenty
/// columns of a customer by position, the account, the tax flag, and the change
/// counter the record was read with.
struct CustomerRec {
    static constexpr int Positions = Schema::CustomerPositions;
    /// Positions the editor writes (0..18); position 19 is the customer number.
    static constexpr int EditedPositions = Positions - 1;
    static constexpr int IdPosition = Positions - 1;
    static constexpr int NotesPosition = 10;
    static constexpr int MarginPosition = 18;

    bool Saved = false;  ///< the editor was closed by a successful Save
    bool IsNew = false;  ///< the editor adds a customer
    bool Taxable = false;
    QString AcctName;
    QString Email;  ///< the e-mail address, after the positioned columns
    std::array<QString, Positions> Fields;
    qint64 ChangeCount = 0;

    /// Positions 0..18, as the writer takes them.
    QStringList editedFields() const
    {
        QStringList out;
        for (int i = 0; i < EditedPositions; ++i)
            out << Fields.at(size_t(i));
        return out;
    }
};
