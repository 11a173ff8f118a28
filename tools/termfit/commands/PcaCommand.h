#pragma once
// `termfit pca`: the principal components of the daily changes of the
// yields (or of the yields) at chosen terms, as CSV, with their scores and a
// figure of the first three loadings.
#include "CommandLine.h"

// `termfit pca`: its run with the words after "pca" reads the rates of
// every term of the data file (--data) within --from and --to, the first
// line of a key counting as in the window, and keeps the days with a quote
// at every term of --terms (by default the layout's terms quoted on at
// least 99 % of the days with any quote), counting those left out in one
// line on standard error. Of the kept days' yields, or with --step N of
// their changes between kept days N apart (1 by default; --levels takes the
// yields themselves), the sample covariance matrix, its eigenvalues and
// unit eigenvectors (ComponentsOf) are written to --out (standard output by
// default) as component,eigenvalue,explained,cumulative and a column per
// term ("3m", "1y"); --scores FILE writes date,pc1,...,pcN, --figure FILE
// the first three loadings against the term in years (svg, pdf or a raster
// format, at --size). Every file is written whole or not at all and
// replaced only with --force. A line on standard error gives the sample and
// the share of the first three components. Returns 0 when the CSV was
// written, 1 when fewer than two vectors remain or an output cannot be
// written, 2 for bad arguments (a term unknown or named twice, one term,
// --step with --levels, a span whose end lies before its start, a figure
// format that cannot be written).
extern const Command& pcaCommand;
