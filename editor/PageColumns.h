#pragma once
// The two columns of a property page. The toolkit splits a page where it
// likes and cuts a value off at the page's edge, so a choice with long
// entries showed a few letters of the chosen one. Here the labels' column is
// as wide as its labels, the values' column at least as wide as the widest
// entry of any choice on the page (its text and the drop button) and
// otherwise the rest of the page: a page narrower than that scrolls sideways.
class wxPropertyGrid;

// Fits both columns to the page's rows, once they are filled in.
void FitPageColumns(wxPropertyGrid* page);

// Keeps the values' room as the page changes its size and after the user
// drags the edge between the columns; the labels' column stays where it is.
void KeepValuesRoom(wxPropertyGrid* page);
