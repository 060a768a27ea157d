// Every record set alive, so that one call can drop their pending AddNew/Edit after a
// failed handler (nothing half-written stays pending into the next handler).
#pragma once

namespace store {

class RecordSet;

void RegisterRecordSet(RecordSet* set);
void UnregisterRecordSet(RecordSet* set);

}  // namespace store
