#pragma once

#include <QVariant>

/// One record of a read of many rows (Database::readRows): its values as the file
/// holds them, by position; Null is an invalid QVariant.
class StoredRow {
public:
    virtual ~StoredRow() = default;
    virtual QVariant value(int column) const = 0;
};
