/*
 * Defines the one table the co-save callbacks clear, fill and write.
 */
#include "plugin/record_table.h"

RecordTable recordTable;
