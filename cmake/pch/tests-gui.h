// Headers of the window tests: the core tests' set and the widgets they drive.
#pragma once
#include "tests-core.h"
#include "desk.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QTableWidget>
