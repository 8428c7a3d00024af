#pragma once

#include "core/data/dberror.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Database;
struct AppState;

/// The company block printed on every quote and invoice: six texts of the Admin
/// row, in the order of `Field`.
class CompanyInfo {
public:
    enum Field { Name, Phone, Address, CityStZip, Header, Footer, FieldCount };

    /// The Admin column of a field.
    static QString column(Field field);
    /// The stored texts (a Null column gives "") and each column's defined size.
    static DbError load(Database &db, QStringList *texts, QList<int> *sizes);
    /// True when a text is empty exactly as typed ("NO information can be blank");
    /// a text of blanks passes and is stored empty.
    static bool anyBlank(const QStringList &texts);
    /// The first field left empty, FieldCount when none is.
    static Field firstBlank(const QStringList &texts);
    /// Stores the texts the user changed: a text equal to the one loaded was left
    /// alone and stays as the file holds it now (another copy's change kept); a
    /// changed text is stored trimmed. The logo is written when one is given (the
    /// user changed it; empty bytes remove it). Decided from the row as stored, in
    /// one transaction; AdminInfo takes the row as it then stands only when the
    /// write succeeded, so the next printout shows it.
    static DbError save(AppState &state, const QStringList &loaded, const QStringList &texts,
                        const std::optional<QByteArray> &logo = std::nullopt);
};
