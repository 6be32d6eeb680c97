#pragma once

namespace probetypes {

// The probe's QML types of "Nuvrel" 1.0: the live frame processor and the depth ruler.
void registerTypes();

} // namespace probetypes
