// A refusal whose words are already the counter's: an opener other than the engine's (the
// database server of Pelvora.ini, a setting that cannot be used) fails with it, and the store
// shows those words wherever it would word the engine's reason ("DataStok.Mdb okunamıyor:
// <words>", a refused save), rather than a disk's reason that is not what happened.
#pragma once

#include <QString>

#include "jet/status.h"

namespace store {

jet::Status SaidRefusal(const QString& words);
// The words of a SaidRefusal; empty for any other status.
QString SaidRefusalWords(const jet::Status& status);

}  // namespace store
