/*
 * Loads, checks and saves the company texts and the logo in the Admin row. The enum `Field` is the
 * shared index: column names, loaded texts, edited texts and the row read back all follow its
 * order. `save` compares the edited texts with those `load` gave, so the caller must keep the
 * loaded list unchanged until then.
 */
#include "core/admin/companyinfo.h"

#include "core/app/appstate.h"
#include "core/data/database.h"
#include "core/data/schema.h"
#include "core/data/transaction.h"

namespace {
// Must stay in the order of `Field`, since `column` indexes it directly.
const char *const kColumns[CompanyInfo::FieldCount] = {"company_name", "company_phone", "Address",
                                                       "CityStZip",    "Header",        "Footer"};
} // namespace

QString CompanyInfo::column(Field field)
{
    return QString::fromLatin1(kColumns[field]);
}

DbError CompanyInfo::load(Database &db, QStringList *texts, QList<int> *sizes)
{
    QStringList columns;
    for (int f = 0; f < FieldCount; ++f)
        columns << column(Field(f));
    QVariantList row;
    bool found = false;
    if (DbError e = db.row(QStringLiteral("SELECT %1 FROM Admin LIMIT 1").arg(columns.join(u',')), {}, &row, &found))
        return e;
    if (!found)
        return DbError::noCurrentRecord();
    // Cleared only once a row was read, so a failed query leaves the caller's lists alone; a
    // failing size lookup below leaves them partly filled.
    texts->clear();
    sizes->clear();
    for (int f = 0; f < FieldCount; ++f) {
        *texts << row.at(f).toString();
        DbError e;
        *sizes << db.definedSize(QStringLiteral("Admin"), column(Field(f)), &e);
        if (e)
            return e;
    }
    return {};
}

bool CompanyInfo::anyBlank(const QStringList &texts)
{
    return firstBlank(texts) != FieldCount;
}

CompanyInfo::Field CompanyInfo::firstBlank(const QStringList &texts)
{
    for (int f = 0; f < FieldCount; ++f) {
        // A missing entry counts as blank: a list of four filled texts gives Header, index 4.
        if (f >= texts.size() || texts.at(f).isEmpty())
            return Field(f);
    }
    return FieldCount;
}

DbError CompanyInfo::save(AppState &state, const QStringList &loaded, const QStringList &texts,
                          const std::optional<QByteArray> &logo)
{
    if (loaded.size() != FieldCount || texts.size() != FieldCount)
        return DbError::make(DbError::General, QStringLiteral("six texts are needed"));
    Database &db = state.db();
    QStringList columns;
    for (int f = 0; f < FieldCount; ++f)
        columns << column(Field(f));
    QStringList now;
    const DbError failed = Transaction::run(db, [&]() -> DbError {
        QVariantList row;
        bool found = false;
        if (DbError e = db.row(QStringLiteral("SELECT %1 FROM Admin LIMIT 1").arg(columns.join(u',')), {}, &row, &found))
            return e;
        if (!found)
            return DbError::noCurrentRecord();
        // `now` lives outside the lambda; emptying it keeps `now[f]` on field f if the body runs
        // again.
        now.clear();
        QStringList sets;
        QVariantList values;
        for (int f = 0; f < FieldCount; ++f) {
            now << row.at(f).toString();
            // If "A" was loaded and left as "A" while the row now holds "B", `now` keeps "B" and
            // no column is written.
            if (texts[f] == loaded[f])
                continue;
            now[f] = texts[f].trimmed();
            // Each name goes into `sets` together with its value in `values`, as the placeholders
            // are bound by position.
            sets << columns[f] + QStringLiteral(" = ?");
            values << now[f];
        }
        if (logo) {
            sets << Schema::logoColumn() + QStringLiteral(" = ?");
            // Empty bytes become a typed null, so the column ends up Null and not an empty blob.
            values << (logo->isEmpty() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(*logo));
        }
        // Nothing to write still counts as success, and adminInfo below is refreshed from the row
        // just read.
        if (sets.isEmpty())
            return {};
        return db.execute(QStringLiteral("UPDATE Admin SET %1").arg(sets.join(QStringLiteral(", "))), values);
    });
    if (failed)
        return failed;
    AdminRecord &info = state.adminInfo;
    info.companyName = now[Name];
    info.companyPhone = now[Phone];
    info.address = now[Address];
    info.cityStZip = now[CityStZip];
    info.header = now[Header];
    info.footer = now[Footer];
    if (logo)
        info.logo = *logo;
    return {};
}
