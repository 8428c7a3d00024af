#include "core/admin/companyinfo.h"

#include "core/app/appstate.h"
#include "core/data/database.h"
#include "core/data/schema.h"

namespace {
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
        return DbError::make(DbError::General, QStringLiteral("No current record."));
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
        if (f >= texts.size() || texts.at(f).isEmpty())
            return Field(f);
    }
    return FieldCount;
}

DbError CompanyInfo::save(AppState &state, const QStringList &texts, const std::optional<QByteArray> &logo)
{
    QStringList trimmed;
    for (const QString &t : texts)
        trimmed << t.trimmed();
    if (trimmed.size() != FieldCount)
        return DbError::make(DbError::General, QStringLiteral("six texts are needed"));
    QStringList sets;
    for (int f = 0; f < FieldCount; ++f)
        sets << column(Field(f)) + QStringLiteral(" = ?");
    QVariantList values = {trimmed[Name], trimmed[Phone], trimmed[Address], trimmed[CityStZip], trimmed[Header],
                           trimmed[Footer]};
    if (logo) {
        sets << Schema::logoColumn() + QStringLiteral(" = ?");
        values << (logo->isEmpty() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(*logo));
    }
    int rows = 0;
    if (DbError e = state.db().execute(QStringLiteral("UPDATE Admin SET %1").arg(sets.join(QStringLiteral(", "))), values,
                                       &rows))
        return e;
    if (rows == 0)
        return DbError::make(DbError::General, QStringLiteral("No current record."));
    AdminRecord &info = state.AdminInfo;
    info.CompanyName = trimmed[Name];
    info.CompanyPhone = trimmed[Phone];
    info.Address = trimmed[Address];
    info.CityStZip = trimmed[CityStZip];
    info.Header = trimmed[Header];
    info.Footer = trimmed[Footer];
    if (logo)
        info.Logo = *logo;
    return {};
}
