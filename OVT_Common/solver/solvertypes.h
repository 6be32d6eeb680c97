#pragma once

class QQmlContext;

namespace solvertypes {

// The central-pressure link's meta types and, with a context, the one client "vozIdidez" (a child of
// the context, so it goes with the engine and stops the service's process then).
void registerTypes(QQmlContext* context);

} // namespace solvertypes
