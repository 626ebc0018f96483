#include "viewer/viewer_state.h"

namespace vz {

ViewerState g_viewer;

}  // namespace vz
