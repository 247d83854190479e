#pragma once
#include <QtCore>
#include <QtGui>
#include <QtWidgets>
#include <SQLiteCpp/SQLiteCpp.h>
#include <functional>
#include <memory>
#include <vector>
