// Forms start-up: the form built-ins. Called once by localLayersInstall, after the table
// document.
#pragma once

void localFormsInstall();
