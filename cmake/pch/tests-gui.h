// Headers of the window tests: the core tests' set and the widgets they drive.
#pragma once
#include "desk.h"
#include "tests-core.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QTableWidget>
