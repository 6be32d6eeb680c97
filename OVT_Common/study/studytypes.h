#pragma once

namespace studytypes {

// The study model's QML types of "Nuvrel" 1.0 and the meta types its objects travel as.
void registerTypes();

} // namespace studytypes
