#pragma once

namespace drawing {

// The drawing items' QML types of "ROIs" 1.0 and the meta types their values travel as.
void registerTypes();

} // namespace drawing
