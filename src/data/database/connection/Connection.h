#pragma once

// Where the program's database lives: "ledrovo.db" in the user's documents directory.

#include "platform/sql/Database.h"

namespace ledrovo
{

// The opener of the program's connection. Nothing happens until the first statement; then, once,
// on the database worker: the documents directory gives the file's path, the temporary directory
// becomes SQLite's directory for temporary files, and the file opens.
sql::Database::PathProvider openConnection();

} // namespace ledrovo
