#pragma once

class QQmlContext;

namespace mediatypes {

// The media QML types of "Nuvrel" 1.0 and meta types; with a context, the preset manager as its
// property "presetManager", owned by it.
void registerTypes(QQmlContext* context);

} // namespace mediatypes
