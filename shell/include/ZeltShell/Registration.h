#pragma once

// Defines the library's classes in the platform's class registry, adds the standard commands to the
// application delegate's class, and offers the system's sendmail program as the default mail port
// when there is one. Calling it again does nothing.
void registerZeltShellClasses();
