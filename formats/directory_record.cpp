/*
 * Clears and sums the card of a directory record, and runs the deletion test on its bytes, which
 * works because the packed struct has the same offsets as the file.
 */
#include "formats/directory_record.h"

#include "formats/deletion.h"

bool isDeleted(const DirectoryRecord& r) {
  return isDeletedRecord({reinterpret_cast<const uint8_t*>(&r), sizeof r}, kDirectoryDeletionTexts);
}

void resetNumbers(DirectoryRecord& r) {
  for (HoleCard& h : r.holes) {
    h.yards.set(0);
    h.par.set(0);
  }
  for (Int16LE* sum : {&r.inYards, &r.inPar, &r.outYards, &r.outPar, &r.totalYards, &r.totalPar}) sum->set(0);
}

void computeTotals(DirectoryRecord& r) {
  int outYards = 0, outPar = 0, inYards = 0, inPar = 0;
  for (int n = 0; n < 9; ++n) {
    outYards += r.holes[n].yards.get();
    outPar += r.holes[n].par.get();
    inYards += r.holes[n + 9].yards.get();
    inPar += r.holes[n + 9].par.get();
  }
  // 16-bit sums: set keeps the low 16 bits, so they wrap around.
  r.outYards.set(outYards);
  r.outPar.set(outPar);
  r.inYards.set(inYards);
  r.inPar.set(inPar);
  // Adding the wrapped halves gives the same low 16 bits as adding the full sums: 40000 is stored
  // as -25536, and with 100 more the total is -25436, the 16-bit form of 40100.
  r.totalYards.set(r.outYards.get() + r.inYards.get());
  r.totalPar.set(r.outPar.get() + r.inPar.get());
}
