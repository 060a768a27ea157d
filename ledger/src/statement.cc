/*
 * Merges an account's movements and cash lines into one list, movements first, has OrderAndRun put
 * it in date order and fill the running balances, then adds each line to the totals.
 */
#include "statement.h"

#include "store/columns.h"
#include "store/record_set.h"

namespace ledger {

Statement ReadStatement(store::RecordSet& movements, store::RecordSet& cashLines) {
  namespace har = store::stokhareket;
  namespace cash = store::carihareket;
  Statement s;
  const int moves = movements.RecordCount();
  const int cashes = cashLines.RecordCount();
  s.lines.reserve(static_cast<size_t>(moves) + static_cast<size_t>(cashes));
  // A line without an amount moves nothing; one without a date stands first.
  for (int i = 0; i < moves; ++i) {
    StatementLine line;
    line.when = movements.ValueAt(i, har::kTarih).toDateTime();
    line.kind = KindOfMovement(movements.ValueAt(i, har::kSatis).toInt() != 0);
    line.amount = movements.ValueAt(i, har::kTutar).toDouble();
    line.text = movements.TextAt(i, har::kStokKod);
    s.lines.push_back(std::move(line));
  }
  for (int i = 0; i < cashes; ++i) {
    StatementLine line;
    line.when = cashLines.ValueAt(i, cash::kTarih).toDateTime();
    line.kind = KindOfCashLine(cashLines.ValueAt(i, cash::kTahsilat).toInt() != 0);
    line.amount = cashLines.ValueAt(i, cash::kTutar).toDouble();
    line.text = cashLines.TextAt(i, cash::kAciklama);
    // Set for cash lines alone: it leads from a line of the sorted statement back to its record in
    // cashLines, whose order the sort leaves as it was.
    line.row = i;
    s.lines.push_back(std::move(line));
  }
  OrderAndRun(s.lines);
  for (const StatementLine& line : s.lines) s.totals.Add(line.kind, line.amount);
  return s;
}

}  // namespace ledger
