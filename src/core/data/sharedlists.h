#pragma once

#include "core/data/dberror.h"

class Database;
struct AppState;

/// Loads what every open of a data file copies into memory: AdminInfo,
/// CategoryList and AccountList, with the step numbers the open messages use.
class SharedLists {
public:
    struct Outcome {
        enum Kind { Loaded, Failed, NoAccounts };
        Kind kind = Loaded;
        int step = 1;           ///< 1 reading Admin, 2 reading accounts
        DbError error;          ///< the failure when kind is Failed
        DbError categoryError;  ///< reading categories failed; the load went on
    };

    static Outcome load(Database &db, AppState &state);
    /// Category names in stored order.
    static DbError loadCategories(Database &db, QStringList &out);
};
