#include "support/testdatafile.h"

#include "core/data/schema.h"

#include <gtest/gtest.h>

TestDataFile::TestDataFile(const QString &name) : m_name(name)
{
    const DbError e = Schema::create(path());
    if (e)
        ADD_FAILURE() << "cannot create data file: " << e.description.toStdString();
}

std::unique_ptr<Database> TestDataFile::open(Database::Mode mode) const
{
    DbError e;
    std::unique_ptr<Database> db = Database::open(path(), mode, &e);
    if (!db)
        ADD_FAILURE() << "cannot open data file: " << e.description.toStdString();
    return db;
}

void TestDataFile::exec(const QString &sql, const QVariantList &values) const
{
    std::unique_ptr<Database> db = open();
    if (!db)
        return;
    const DbError e = db->execute(sql, values);
    if (e)
        ADD_FAILURE() << "fixture statement failed: " << e.description.toStdString() << " in " << sql.toStdString();
}
