/*
 * Fills a data file with made-up business data: company details, accounts, categories, items and
 * customers. The tables below hold the raw material; random draws combine their rows into records,
 * which go in through SQL or CustomerWriter. Accounts and categories come first, and the methods
 * that add items or customers ensure their own list again, so each can also run alone. Writes are
 * grouped into several transactions rather than one, so a failure part way leaves the finished
 * steps in the file.
 */
#include "core/demo/demobusiness.h"

#include "core/admin/adminsettings.h"
#include "core/common/currency.h"
#include "core/common/taxrate.h"
#include "core/customers/customerwriter.h"
#include "core/data/database.h"
#include "core/data/schema.h"
#include "core/data/sharedlists.h"
#include "core/data/transaction.h"

#include <QSet>
#include <QSqlError>

namespace {

// One kind of article, from which newItem draws a variant, a cost and, for goods, stock figures.
struct ItemTemplate {
    const char *category;
    // Starts the item number. It has to be in capitals, because the numbers already in the file
    // are compared in upper case.
    const char *prefix;
    const char *line1;
    const char *line2[3];  ///< second-line variants; each gives its own item number suffix
    int costLow;           ///< whole dollars
    // The highest whole-dollar cost, itself included in the draw. It also picks the rules for the
    // whole template: below 20 the cents are drawn freely, and below 60 the stock counts as cheap
    // goods.
    int costHigh;
    // True for work rather than goods: no stock figures are drawn for it.
    bool service;
};

// Second lines double as variants (size, colour, capacity); unused slots are null.
const ItemTemplate kItems[] = {
    {"Computers", "PC", "Desktop PC, Core i5, 16 GB RAM", {"512 GB SSD, Windows 11 Pro", "1 TB SSD, Windows 11 Pro", "512 GB SSD, no operating system"}, 610, 780, false},
    {"Computers", "PC", "Desktop PC, Core i7, 32 GB RAM", {"1 TB SSD, Windows 11 Pro", "2 TB SSD, Windows 11 Pro", nullptr}, 980, 1240, false},
    {"Computers", "SFF", "Small form factor PC, Core i3", {"8 GB RAM, 256 GB SSD", "16 GB RAM, 512 GB SSD", nullptr}, 390, 520, false},
    {"Computers", "NB", "Notebook 14\", Core i5, 16 GB", {"512 GB SSD, backlit keyboard", "1 TB SSD, 4G modem", nullptr}, 720, 940, false},
    {"Computers", "NB", "Notebook 15.6\", Ryzen 7, 32 GB", {"1 TB SSD, numeric keypad", nullptr, nullptr}, 890, 1090, false},
    {"Computers", "WS", "Workstation, Xeon W, 64 GB ECC", {"2 TB NVMe, pro graphics card", nullptr, nullptr}, 2150, 2600, false},
    {"Computers", "SRV", "Tower server, Xeon E, 32 GB ECC", {"2 x 2 TB RAID 1, redundant PSU", "4 x 4 TB RAID 5, redundant PSU", nullptr}, 1850, 3400, false},
    {"Monitors", "MON", "Monitor 24\" IPS, 1920 x 1080", {"HDMI and DisplayPort", "USB-C, height adjustable", nullptr}, 118, 185, false},
    {"Monitors", "MON", "Monitor 27\" IPS, 2560 x 1440", {"USB-C hub, height adjustable", "HDMI, DisplayPort, speakers", nullptr}, 245, 330, false},
    {"Monitors", "MON", "Monitor 32\" 4K, 3840 x 2160", {"USB-C 90 W, KVM switch", nullptr, nullptr}, 410, 520, false},
    {"Monitors", "ARM", "Monitor arm, desk clamp", {"single, up to 32\"", "dual, up to 27\"", nullptr}, 38, 95, false},
    {"Printers", "LJ", "Laser printer, mono, 40 ppm", {"duplex, network", "duplex, network, 550 sheet tray", nullptr}, 265, 420, false},
    {"Printers", "CLJ", "Colour laser printer, 28 ppm", {"duplex, network, WiFi", nullptr, nullptr}, 390, 520, false},
    {"Printers", "MFP", "Multifunction laser, mono", {"print, copy, scan, fax", "print, copy, scan, 50 sheet ADF", nullptr}, 330, 610, false},
    {"Printers", "TON", "Toner cartridge, black", {"standard yield, 3,000 pages", "high yield, 9,000 pages", nullptr}, 62, 148, false},
    {"Printers", "TON", "Toner cartridge, colour", {"cyan, 2,300 pages", "magenta, 2,300 pages", "yellow, 2,300 pages"}, 88, 112, false},
    {"Printers", "DRM", "Imaging drum unit", {"30,000 pages", nullptr, nullptr}, 74, 96, false},
    {"Printers", "LBL", "Label printer, thermal", {"4\" direct thermal, USB/Ethernet", nullptr, nullptr}, 210, 290, false},
    {"Networking", "SW", "Network switch, gigabit, unmanaged", {"8 port, metal case", "16 port, rack mount", "24 port, rack mount"}, 28, 140, false},
    {"Networking", "SW", "Managed switch, gigabit PoE+", {"24 port, 4 SFP+, 370 W", "48 port, 4 SFP+, 740 W", nullptr}, 420, 980, false},
    {"Networking", "FW", "Firewall appliance, 5 port", {"1 Gbps throughput, 1 yr licence", "3 Gbps throughput, 1 yr licence", nullptr}, 380, 910, false},
    {"Networking", "AP", "Wireless access point, WiFi 6", {"ceiling mount, PoE", "wall plate, PoE", nullptr}, 105, 165, false},
    {"Networking", "RTR", "Business router, dual WAN", {"VPN, 4 gigabit LAN ports", nullptr, nullptr}, 145, 210, false},
    {"Networking", "UPS", "UPS, line interactive", {"1000 VA, 6 outlets", "1500 VA, rack mount 2U", nullptr}, 150, 480, false},
    {"Networking", "RCK", "Wall mount rack cabinet", {"9U, glass door, 450 mm", "12U, glass door, 600 mm", nullptr}, 160, 260, false},
    {"Storage", "SSD", "SSD 2.5\" SATA", {"500 GB", "1 TB", "2 TB"}, 38, 135, false},
    {"Storage", "NVM", "SSD M.2 NVMe, PCIe 4.0", {"1 TB", "2 TB", nullptr}, 62, 128, false},
    {"Storage", "HDD", "Hard drive 3.5\" NAS, 7200 rpm", {"4 TB", "8 TB", "12 TB"}, 92, 240, false},
    {"Storage", "NAS", "Network storage, 4 bay", {"diskless, 2 x 1 GbE", "with 4 x 4 TB drives", nullptr}, 420, 890, false},
    {"Storage", "USB", "USB flash drive, USB 3.2", {"64 GB", "128 GB", "256 GB"}, 8, 29, false},
    {"Storage", "EXT", "External backup drive, USB-C", {"2 TB portable", "5 TB portable", nullptr}, 68, 135, false},
    {"Cables & Adapters", "C6", "Patch cable Cat6, snagless", {"3 ft, blue", "7 ft, blue", "14 ft, gray"}, 2, 6, false},
    {"Cables & Adapters", "C6B", "Bulk cable Cat6, 1000 ft", {"solid, CMR, blue", "solid, CMP plenum, white", nullptr}, 135, 290, false},
    {"Cables & Adapters", "HDM", "HDMI cable, high speed", {"6 ft", "15 ft", nullptr}, 5, 14, false},
    {"Cables & Adapters", "DP", "DisplayPort cable 1.4", {"6 ft", "10 ft", nullptr}, 7, 13, false},
    {"Cables & Adapters", "USC", "USB-C cable, 100 W", {"3 ft", "6 ft", nullptr}, 6, 11, false},
    {"Cables & Adapters", "ADP", "USB-C adapter", {"to HDMI 4K", "to gigabit Ethernet", "multiport, HDMI/USB/PD"}, 12, 42, false},
    {"Cables & Adapters", "PWR", "Power cord, IEC C13", {"6 ft", "10 ft", nullptr}, 3, 6, false},
    {"Cables & Adapters", "KVM", "KVM switch, 2 port", {"HDMI, USB, audio", nullptr, nullptr}, 45, 70, false},
    {"Software", "OS", "Windows 11 Pro licence", {"upgrade from Home", "full, OEM", nullptr}, 95, 150, false},
    {"Software", "OFF", "Office suite, business", {"1 user, 1 year", "1 user, perpetual", nullptr}, 85, 240, false},
    {"Software", "AV", "Antivirus, business edition", {"5 seats, 1 year", "25 seats, 1 year", nullptr}, 95, 380, false},
    {"Software", "BKP", "Backup software, server", {"1 server, 1 year", nullptr, nullptr}, 260, 340, false},
    {"Software", "ACC", "Accounting software", {"3 users, 1 year", nullptr, nullptr}, 330, 420, false},
    {"Service", "LAB", "On-site labour", {"per hour, 1 hour minimum", "after hours, per hour", "weekend, per hour"}, 75, 140, true},
    {"Service", "INS", "Workstation set-up", {"unbox, install, data transfer", "reimage and domain join", nullptr}, 90, 160, true},
    {"Service", "NET", "Network installation", {"per cable drop, tested", "switch and firewall set-up", nullptr}, 85, 420, true},
    {"Service", "MNT", "Maintenance contract", {"monthly, up to 10 users", "monthly, up to 25 users", nullptr}, 250, 640, true},
    {"Service", "REM", "Remote support", {"per 30 minutes", nullptr, nullptr}, 35, 45, true},
    {"Service", "DEL", "Delivery and pick-up", {"within 25 miles", nullptr, nullptr}, 25, 40, true},
};

const char *const kFirstNames[] = {
    "James", "Mary", "Robert", "Linda", "Michael", "Susan", "David", "Karen", "Richard", "Lisa",
    "Thomas", "Nancy", "Daniel", "Sandra", "Paul", "Donna", "Mark", "Carol", "Steven", "Ruth",
    "Kevin", "Sharon", "Brian", "Laura", "George", "Angela", "Edward", "Helen", "Ronald", "Amy",
    "Anthony", "Kathleen", "Jason", "Diane", "Gary", "Julie", "Larry", "Joyce", "Frank", "Marie",
};
const char *const kLastNames[] = {
    "Anderson", "Baker", "Campbell", "Dawson", "Ellis", "Fischer", "Garcia", "Harper", "Iverson",
    "Jensen", "Keller", "Lindqvist", "Morales", "Nguyen", "Olsen", "Peterson", "Quinn", "Ramirez",
    "Sanders", "Thompson", "Underwood", "Vasquez", "Walsh", "Yamamoto", "Zimmerman", "Brooks",
    "Chandler", "Duarte", "Foster", "Gallagher", "Hoffman", "Kowalski", "Larsen", "McBride",
    "Novak", "O'Brien", "Patel", "Reyes", "Sorensen", "Tran",
};
// A town with the state, zip and area code that belong to it, drawn as one row so that address and
// phone numbers agree. A town listed twice, as Portland is, comes up twice as often as one listed
// once.
struct Place {
    const char *city;
    const char *state;
    const char *zip;
    const char *area;
};
const Place kPlaces[] = {
    {"Portland", "OR", "97205", "503"}, {"Portland", "OR", "97214", "503"}, {"Beaverton", "OR", "97005", "503"},
    {"Hillsboro", "OR", "97123", "503"}, {"Tigard", "OR", "97223", "503"},  {"Gresham", "OR", "97030", "503"},
    {"Lake Oswego", "OR", "97034", "503"}, {"Salem", "OR", "97301", "503"}, {"Eugene", "OR", "97401", "541"},
    {"Bend", "OR", "97701", "541"},     {"Vancouver", "WA", "98660", "360"}, {"Camas", "WA", "98607", "360"},
};
const char *const kStreets[] = {
    "Main St", "Oak Ave", "Commerce Way", "Industrial Pkwy", "Burnside St", "Division St", "Cedar Ln",
    "Willamette Blvd", "Park Ave", "Sunset Hwy", "River Rd", "Lincoln St", "Mill Plain Blvd", "Hawthorne Blvd",
};

// A line of business: the account its customers go under, and what their names, margins and tax
// status are drawn from.
struct CompanyKind {
    // Written in capitals without outer blanks, since ensureAccounts looks it up among names
    // brought to that form.
    const char *account;
    // Either all three are set or none: addCustomer tests only the first and then draws one of
    // three. None means a private person without a company name.
    const char *suffix[3];
    const char *margin[3];
    bool taxable;
};
const CompanyKind kKinds[] = {
    {"RETAIL", {nullptr, nullptr, nullptr}, {"30", "35", "25"}, true},
    {"WHOLESALE", {"Supply", "Distributors", "Trading Co"}, {"10", "12", "8"}, false},
    {"SCHOOLS", {"Elementary", "Middle School", "Academy"}, {"15", "12", ""}, false},
    {"GOVERNMENT", {"Water District", "Public Works", "Fire District"}, {"15", "18", ""}, false},
    {"MEDICAL", {"Dental Group", "Family Clinic", "Vet Hospital"}, {"22", "25", "20"}, true},
    {"CONTRACTORS", {"Construction", "Electric", "Builders"}, {"18", "20", "15"}, true},
    {"NONPROFIT", {"Food Bank", "Youth Center", "Foundation"}, {"10", "15", ""}, false},
    {"GENERAL", {"Law Office", "Accounting", "Realty"}, {"20", "25", ""}, true},
};
const char *const kCompanyStems[] = {
    "Cascade", "Columbia", "Evergreen", "Riverside", "Summit", "Pioneer", "Timberline", "Willow Creek",
    "Northwest", "Harbor", "Lakeside", "Mt Hood", "Pacific", "Rose City", "Sunrise", "Valley",
};
const char *const kNotes[] = {
    "", "", "", "Net 30 approved.", "Call before delivery.", "Loading dock at rear, open 7-3.",
    "Prefers quotes by fax.", "PO required on every order.", "Tax exempt certificate on file.",
    "Ask for the office manager.", "Closed Fridays.",
};

// Takes each byte as one character, so the tables above must keep to Latin-1; a UTF-8 character of
// two bytes would come out as two wrong ones.
QString latin(const char *s)
{
    return QString::fromLatin1(s);
}

// Counts up to the first null, so the used variants must stand first in line2: one after a gap
// would not be found. Each template needs at least one, because newItem draws from this count.
int variantCount(const ItemTemplate &t)
{
    int n = 0;
    while (n < 3 && t.line2[n])
        ++n;
    return n;
}

} // namespace

DemoBusiness::DemoBusiness(quint32 seed, const Clock &clock) : m_rng(seed), m_clock(clock) {}

QStringList DemoBusiness::accounts()
{
    QStringList out;
    for (const CompanyKind &k : kKinds)
        out << latin(k.account);
    return out;
}

// Lists each category once, in the order of its first appearance in kItems. That order becomes the
// display order of the categories that ensureCategories adds.
QStringList DemoBusiness::categories()
{
    QStringList out;
    for (const ItemTemplate &t : kItems) {
        if (!out.contains(latin(t.category)))
            out << latin(t.category);
    }
    return out;
}

// Stops at the first failure. Nothing here takes back the steps before it, which have committed on
// their own.
DbError DemoBusiness::fill(Database &db)
{
    if (DbError e = fillCompany(db))
        return e;
    if (DbError e = addItems(db, DemoItems))
        return e;
    return addCustomers(db, DemoCustomers);
}

// Works in three transactions: accounts, categories, then the company details. The two lists must
// be done before the last one starts, as each runs a transaction of its own.
DbError DemoBusiness::fillCompany(Database &db)
{
    if (DbError e = ensureAccounts(db))
        return e;
    if (DbError e = ensureCategories(db))
        return e;
    return Transaction::run(db, [&]() -> DbError {
        // There is no WHERE, so every row of Admin gets these details, and an empty table stays
        // empty. The tax rate below is stored in the same transaction, so the two change together
        // or not at all.
        if (DbError e = db.execute(
                QStringLiteral("UPDATE Admin SET company_name = ?, company_phone = ?, Address = ?, CityStZip = ?, "
                               "Header = ?, Footer = ?"),
                {QStringLiteral("Harbor Point Computers"), QStringLiteral("(503) 555-0142  Fax (503) 555-0143"),
                 QStringLiteral("1840 Commerce Way, Suite 4"), QStringLiteral("Portland, OR 97210"),
                 QStringLiteral("Computers - Networks - On-site service since 1994"),
                 QStringLiteral("Thank you for your business. Quotes are valid for 30 days; invoices are due "
                                "within 30 days. Returns within 15 days with receipt.")}))
            return e;
        TaxRate rate;
        TaxRate::fromPercent(7, &rate);
        return AdminSettings::storeTaxRate(db, rate);
    }, BusyAttempts);
}

// Adds just the accounts that are missing; those in the file are neither changed nor removed.
DbError DemoBusiness::ensureAccounts(Database &db)
{
    // Read inside the transaction: another copy may be adding the same accounts.
    return Transaction::run(db, [&]() -> DbError {
        QSet<QString> present;
        SelectedRows q;
        if (DbError e = db.select(q, QStringLiteral("SELECT Name FROM AccountNames")))
            return e;
        // Names are compared trimmed and in capitals, so a stored " Retail " counts as RETAIL and
        // no second one is added.
        while (q.next())
            present.insert(q.text(0).trimmed().toUpper());
        // Ends the read before the inserts begin, so that no select is left open across the writes
        // and the commit.
        q.finish();
        for (const QString &name : accounts()) {
            if (present.contains(name))
                continue;
            if (DbError e = db.execute(QStringLiteral("INSERT INTO AccountNames (Name) VALUES (?)"), {name}))
                return e;
        }
        return {};
    }, BusyAttempts);
}

// Merges the demo categories into the stored ones: the stored ones keep their order, missing ones
// follow in the order of kItems, and the service category goes last. From Cameras and the service
// category come Cameras, Computers, Monitors, Printers, Networking, Storage, Cables & Adapters,
// Software and the service category.
DbError DemoBusiness::ensureCategories(Database &db)
{
    return Transaction::run(db, [&]() -> DbError {
        QStringList current;
        if (DbError e = SharedLists::loadCategories(db, current))
            return e;
        QStringList wanted;
        for (const QString &c : current) {
            // Left out here and appended once below, so it ends up last wherever it stood and is
            // added when it was missing.
            if (c != Schema::serviceCategory())
                wanted << c;
        }
        for (const QString &c : categories()) {
            if (c != Schema::serviceCategory() && !wanted.contains(c))
                wanted << c;
        }
        wanted << Schema::serviceCategory();
        // Order counts in this comparison: the same names in another order still cause a rewrite.
        // When nothing differs the table is left alone, which makes repeated calls cheap.
        if (wanted == current)
            return {};
        // The stored order is the display order, so the table is written afresh.
        if (DbError e = db.execute(QStringLiteral("DELETE FROM categories")))
            return e;
        for (const QString &c : wanted) {
            if (DbError e = db.execute(QStringLiteral("INSERT INTO categories (Name) VALUES (?)"), {c}))
                return e;
        }
        return {};
    }, BusyAttempts);
}

// Builds a number such as PC-1234B from the prefix, four digits and a variant letter, and records
// it in `taken`. The loop draws again on a clash, so it ends only while one of the 9000 numbers
// for that prefix and letter is free.
QString DemoBusiness::newItemNumber(const QString &prefix, int variant, int variants, QSet<QString> &taken)
{
    QString number;
    do {
        // The digits run from 1000 to 9999. Variant 0 gets A, 1 gets B and 2 gets C; a template
        // with a single variant gets no letter.
        number = QStringLiteral("%1-%2%3")
                     .arg(prefix)
                     .arg(1000 + pick(9000))
                     .arg(variants > 1 ? QString(QChar(u'A' + variant)) : QString());
    } while (taken.contains(number));
    // Recorded at once, so that the next item of the same run cannot get this number.
    taken.insert(number);
    return number;
}

// Draws the stock figures. Cheap goods get 400 to 519 on hand and the rest 190 to 219. The steps
// build on each other: the reorder point of a fast seller comes from the stock on hand, and the
// quantity on order from the final reorder point.
void DemoBusiness::pickStock(bool cheap, Item &item)
{
    // Cheap goods reorder at 10, 15, 20, 25 or 30, the others at 1 to 4.
    item.reorder = cheap ? 10 + 5 * pick(5) : 1 + pick(4);
    // Opening stock covers the two years of demo sales that usually follow.
    item.onHand = (cheap ? 400 : 190) + pick(cheap ? 120 : 30);
    // A few fast sellers are kept in bulk: their sales bring them down to reorder.
    if (pick(6) == 0)
        item.reorder = item.onHand - 60;
    // One item in five has goods on the way, at least twice its reorder point. A fast seller with
    // 450 on hand reorders at 390 and so has 780 or more on order.
    if (pick(5) == 0)
        item.onOrder = item.reorder * 2 + pick(cheap ? 40 : 6);
}

// Makes one item from a random template without touching the data file; only `taken` changes.
DemoBusiness::Item DemoBusiness::newItem(QSet<QString> &taken, const QDateTime &now)
{
    const ItemTemplate &t = pickFrom(kItems);
    const int variant = pick(variantCount(t));
    Item item;
    item.number = newItemNumber(latin(t.prefix), variant, variantCount(t), taken);
    item.category = latin(t.category);
    // Both description lines share one column, parted by a bar: "Patch cable Cat6, snagless|3 ft,
    // blue".
    item.description = latin(t.line1) + u'|' + latin(t.line2[variant]);
    // The + 1 brings the upper bound into the draw: 610 to 780 has 171 possible values.
    const int dollars = t.costLow + pick(t.costHigh - t.costLow + 1);
    // Small articles get any cents from 0 to 99. For the others one price in four is a round
    // dollar amount, and the rest end in 49 or 99.
    const int cents = t.costHigh < 20 ? pick(100) : (pick(4) == 0 ? 0 : 49 + 50 * pick(2));
    // Counted in whole cents and then scaled to raw units, so no floating-point rounding comes in.
    // With raw amounts in ten-thousandths, 612 dollars and 49 cents are 61249 cents and 6124900
    // raw.
    item.cost = Currency::fromRaw((qint64(dollars) * 100 + cents) * (Currency::Scale / 100));
    // Cheapness goes by the top cost of the template, not by the cost just drawn, so all items of
    // a template follow the same stock rules.
    if (!t.service)
        pickStock(t.costHigh < 60, item);
    // The last change lies up to 399 days and just under 8 hours before `now`, never after it.
    item.changed = now.addDays(-pick(400)).addSecs(-pick(8 * 3600));
    return item;
}

// The values stand in the order of the columns named, with 0 sold written in the SQL itself.
// "update" is quoted because it is an SQL keyword.
DbError DemoBusiness::insertItem(Database &db, const Item &item)
{
    return db.execute(QStringLiteral("INSERT INTO items (ItemNum, Category, Description, Cost, NumOnHand, "
                                     "ReorderAt, OnOrder, NumSold, \"update\") VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?)"),
                      {item.number, item.category, item.description, item.cost.raw(), item.onHand, item.reorder,
                       item.onOrder, Clock::toStorage(item.changed)});
}

// Adds `count` items in one transaction, so a failure leaves none of them. The categories are
// ensured before it in a transaction of their own and stay even then.
DbError DemoBusiness::addItems(Database &db, int count)
{
    if (DbError e = ensureCategories(db))
        return e;
    // Read once, so that all items of the run are dated back from the same moment.
    const QDateTime now = m_clock.now();
    return Transaction::run(db, [&]() -> DbError {
        // Built afresh inside the body: when a busy failure starts the transaction again, numbers
        // of the rolled-back try are forgotten and those another copy has added meanwhile are
        // seen.
        QSet<QString> taken;
        SelectedRows q;
        if (DbError e = db.select(q, QStringLiteral("SELECT ItemNum FROM items")))
            return e;
        while (q.next())
            taken.insert(q.text(0).toUpper());
        q.finish();
        for (int i = 0; i < count; ++i) {
            if (DbError e = insertItem(db, newItem(taken, now)))
                return e;
        }
        return {};
    }, BusyAttempts);
}

// Adds customers one at a time, each with its own tries on a busy file. No transaction spans the
// loop, and nothing here takes back the customers added before a failure.
DbError DemoBusiness::addCustomers(Database &db, int count)
{
    if (DbError e = ensureAccounts(db))
        return e;
    for (int i = 0; i < count; ++i) {
        if (DbError e = addCustomer(db, BusyAttempts))
            return e;
    }
    return {};
}

// Draws one customer and hands it to CustomerWriter. The account of its kind is expected in the
// file already, which addCustomers sees to. Without a company name there is no work phone, no fax
// and no separate shipping address.
DbError DemoBusiness::addCustomer(Database &db, int attempts)
{
    const CompanyKind &kind = pickFrom(kKinds);
    const Place &place = pickFrom(kPlaces);
    const QString first = latin(pickFrom(kFirstNames));
    const QString last = latin(pickFrom(kLastNames));
    QString company;
    if (kind.suffix[0]) {
        const QString suffix = latin(kind.suffix[pick(3)]);
        // One company in three is named after its contact, the others after a stem: "Baker
        // Electric" or "Summit Electric".
        company = (pick(3) == 0 ? last : latin(pickFrom(kCompanyStems))) + u' ' + suffix;
        // "Willow Creek Family Clinic" has 26 characters and becomes, say, "Baker Family Clinic".
        // The fallback fits with the present tables: the longest last name (9), a blank and the
        // longest suffix (14) make 24. Longer entries would need this checked again.
        if (company.size() > 25)  // the width of the company column
            company = last + u' ' + suffix;
    }
    const QString street = QStringLiteral("%1 %2").arg(100 + pick(9800)).arg(latin(pickFrom(kStreets)));
    // The last part runs from 100 to 9999 and is padded to four digits, so 142 gives 555-0142.
    const QString phone = QStringLiteral("(%1) 555-%2").arg(latin(place.area)).arg(100 + pick(9900), 4, 10, QChar(u'0'));
    const QString work = company.isEmpty()
                             ? QString()
                             : QStringLiteral("(%1) 555-%2").arg(latin(place.area)).arg(100 + pick(9900), 4, 10, QChar(u'0'))
                                   + (pick(3) == 0 ? QStringLiteral(" x%1").arg(10 + pick(90)) : QString());
    const QString fax = !company.isEmpty() && pick(2) == 0
                            ? QStringLiteral("(%1) 555-%2").arg(latin(place.area)).arg(100 + pick(9900), 4, 10, QChar(u'0'))
                            : QString();

    // Most ship to the bill-to address; some to a warehouse or another site.
    QStringList ship{first, last, street, latin(place.city), latin(place.state), latin(place.zip),
                     work.isEmpty() ? phone : work};
    // One company in three ships to another contact and address. The new list must keep the seven
    // entries in the same order, since they are read by position below.
    if (!company.isEmpty() && pick(3) == 0) {
        const Place &other = pickFrom(kPlaces);
        ship = {latin(pickFrom(kFirstNames)), latin(pickFrom(kLastNames)),
                QStringLiteral("%1 %2").arg(100 + pick(9800)).arg(latin(pickFrom(kStreets))),
                latin(other.city), latin(other.state), latin(other.zip),
                QStringLiteral("(%1) 555-%2").arg(latin(other.area)).arg(100 + pick(9900), 4, 10, QChar(u'0'))};
    }
    // The list carries no field names, so position alone tells the values apart: eleven for the
    // customer, seven for shipping, then the margin. A value added or moved here has to match what
    // CustomerWriter::add expects.
    const QStringList fields{first, last, company, street, latin(place.city), latin(place.state),
                             latin(place.zip), phone, work, fax, latin(pickFrom(kNotes)),
                             ship[0], ship[1], ship[2], ship[3], ship[4], ship[5], ship[6],
                             latin(kind.margin[pick(3)])};
    int number = 0;
    return CustomerWriter::add(db, fields, latin(kind.account), kind.taxable, &number, {}, attempts);
}
