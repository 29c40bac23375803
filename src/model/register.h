#pragma once

namespace quarnel {

// Registers the classes of the object model itself.
void RegisterModelClasses();

} // namespace quarnel
