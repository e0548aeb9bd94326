#pragma once
// Backup of the module's database to diskettes, spread over as many as it
// needs, and restore from them, added to the records or replacing them.

// Asks the direction, then the drive, and copies; every diskette gets at
// least one record and no record is split. A restore ends with the offer
// to sort the database.
void floppyTransfer();
