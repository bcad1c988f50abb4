/*
 * Constructs an interface record with an empty serial number and universe 1.
 */
#include "engine/clsBrevaneDongle.h"

namespace quill {

clsBrevaneDongle::clsBrevaneDongle() = default;
clsBrevaneDongle::~clsBrevaneDongle() = default;

} // namespace quill
