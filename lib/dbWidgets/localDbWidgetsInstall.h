// Database widgets start-up: fills the database layer's hook record. Called once by
// localLayersInstall.
#pragma once

void localDbWidgetsInstall();
