#pragma once

namespace quillmere {

// What the program sets up first, before it starts any thread: changing the
// environment or the locale is not safe while another thread reads them
// (fontconfig's configuration parser reads the numeric locale).
//
// Drops a relative XDG_CONFIG_HOME, XDG_CACHE_HOME or XDG_DATA_HOME from the
// environment (the XDG rules ignore them; fontconfig and Qt would take them
// against the working folder), then takes the locale from the environment.
// Qt's own setlocale(LC_ALL, "") when the application object is made then
// changes nothing.
void prepareProcess();

} // namespace quillmere
