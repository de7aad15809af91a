#include "port/services.h"

namespace port {

// Installs the real implementation of every seam. Seams whose real
// implementation has not been written yet stay null.
void FillRealServices(ServiceSet& set) { set = ServiceSet{}; }

}  // namespace port
