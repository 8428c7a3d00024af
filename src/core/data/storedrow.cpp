/*
 * Finds a column by scanning the names in order; the first match wins.
 */
#include "core/data/storedrow.h"

int StoredRow::indexOf(const QString &name) const
{
    const int n = columnCount();
    for (int i = 0; i < n; ++i) {
        if (name.compare(columnName(i), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}
