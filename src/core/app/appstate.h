#pragma once

#include "core/app/userprefs.h"
#include "core/common/clock.h"
#include "core/customers/customerrec.h"
#include "core/data/adminrecord.h"
#include "core/data/database.h"
#include "core/inventory/itemrec.h"
#include "core/quotes/quoterec.h"

#include <QString>
#include <QStringList>
#include <memory>


/// Process-wide state: the open data file and the records every window shares.
/// The main window owns one and hands it to the windows it opens; tests build
/// their own. There are no globals. A member that does not come from the data
/// file must be kept by name in startFileAfresh; every other member starts
/// afresh when another file is opened.
struct AppState {
    QString programFolder;   ///< ends in "/"
    QString dataFileName;    ///< name of the open data file or server profile in ProgramFolder, or the whole path of one elsewhere; "" while none
    std::unique_ptr<Database> mainDb;

    AdminRecord adminInfo;
    QStringList categoryList;  ///< stored order, "Service" last
    QStringList accountList;   ///< stored order, trimmed
    UserPrefs userSettings;
    int printCopies = 1;       ///< 1..5

    QuoteRec currentQuote;
    CustomerRec custBuffer;  ///< exchanged with the customer editor
    ItemRec curItem;  ///< the item between the inventory browser and the item editor

    Clock clock;

    QString fullDataPath() const;
    /// The open data file's name without its folder; a server profile's name.
    QString dataFileShortName() const;
    /// Before another data file is loaded: every value that came from a file (the
    /// Admin values, the lists, the quote and customer records, the print
    /// copies) starts afresh. The folder, the file name, the open database, the
    /// user's preferences and the clock stay.
    void startFileAfresh();
    Database &db() { return *mainDb; }
};
