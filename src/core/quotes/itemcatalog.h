#pragma once

#include "core/common/currency.h"
#include "core/data/dberror.h"

#include <QList>
#include <QString>

class Database;

/// One catalogue entry as the quote editor lists it.
struct CatalogItem {
    QString itemNum;
    QString description;
    Currency cost;
    qint32 numOnHand = 0;
    QString category;  ///< trimmed
};

/// The item catalogue queries of the quote editor. Both read the items table once,
/// ordered by ItemNum, and finish their result set before returning.
class ItemCatalog {
public:
    /// Items whose Category equals the name (trimmed of blanks at both ends).
    static DbError byCategory(Database &db, const QString &category, QList<CatalogItem> &out);
    /// Items whose ItemNum begins with the text. The text is matched literally
    /// ("%" and "_" are plain characters) and without regard to letter case, so
    /// that "ab" finds "AB100" as it would in a search box anywhere else.
    static DbError byItemPrefix(Database &db, const QString &prefix, QList<CatalogItem> &out);

private:
    static DbError run(Database &db, const QString &where, const QString &value, QList<CatalogItem> &out);
};
