// Texts of the database widgets: the component their boxes and trace lines name, with the
// database layer's location formats (localDbMessage) around it.
#pragma once

namespace localDbWidgetsMessages {
inline constexpr const char* sourcePath = "../lib/localDbVcl";
} // namespace localDbWidgetsMessages
