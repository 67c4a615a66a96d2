// Floating-point set-up of the services.
#pragma once

void fpinit();
