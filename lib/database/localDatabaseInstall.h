// Database layer start-up: makes CLASSLOAD("DATABASE") register the three database classes
// and adds their live counters to the pool listing. Called once by localLayersInstall.
#pragma once

void localDatabaseInstall();
