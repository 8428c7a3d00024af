#pragma once

#include "core/data/schema.h"

#include <QString>
#include <QStringList>
#include <array>

/// The customer record exchanged with the customer editor: the bill-to and
/// ship-to texts, the margin, the number, the account, the tax flag, the e-mail
/// address and the change counter the record was read with.
struct CustomerRec {
    bool saved = false;  ///< the editor was closed by a successful Save
    bool isNew = false;  ///< the editor adds a customer

    QString firstName;
    QString lastName;
    QString company;
    QString street;
    QString city;
    QString state;
    QString zip;
    QString phoneHome;
    QString phoneWork;
    QString fax;
    QString notes;
    QString shipFirstName;
    QString shipLastName;
    QString shipStreet;
    QString shipCity;
    QString shipState;
    QString shipZip;
    QString shipPhone;
    /// The default margin in whole percent as stored: the column is text, and a
    /// stored value the editor would not accept is shown and kept as it is.
    QString margin;
    qint64 customerId = 0;
    QString acctName;
    bool taxable = false;
    QString email;
    qint64 changeCount = 0;

    /// The stored columns 0..19 of `customers` are reached by position: 0..18 are
    /// these texts in column order (the editor's boxes are numbered the same way),
    /// 19 is the customer number.
    static constexpr int Positions = Schema::CustomerPositions;
    static constexpr int TextPositions = Positions - 1;
    static constexpr int IdPosition = Positions - 1;
    using Text = QString CustomerRec::*;
    static constexpr std::array<Text, TextPositions> positionedTexts()
    {
        return {&CustomerRec::firstName,     &CustomerRec::lastName,     &CustomerRec::company,
                &CustomerRec::street,        &CustomerRec::city,         &CustomerRec::state,
                &CustomerRec::zip,           &CustomerRec::phoneHome,    &CustomerRec::phoneWork,
                &CustomerRec::fax,           &CustomerRec::notes,        &CustomerRec::shipFirstName,
                &CustomerRec::shipLastName,  &CustomerRec::shipStreet,   &CustomerRec::shipCity,
                &CustomerRec::shipState,     &CustomerRec::shipZip,      &CustomerRec::shipPhone,
                &CustomerRec::margin};
    }
    /// The text at stored position `position` (0..18).
    QString &text(int position) { return this->*positionedTexts().at(size_t(position)); }
    const QString &text(int position) const { return this->*positionedTexts().at(size_t(position)); }

    /// Positions 0..18, as the writer takes them.
    QStringList positionedValues() const
    {
        QStringList out;
        for (int i = 0; i < TextPositions; ++i)
            out << text(i);
        return out;
    }
};
