#ifndef TERVLINK_H
#define TERVLINK_H
/*
 * libtervlink: reads point coordinate files for Trelvio. Loaded at run time; every function
 * has C linkage and the C calling convention. Texts are UTF-8 (the locale's encoding on the
 * systems we run on); whatever the file's encoding (UTF-8 with or without BOM, UTF-16 with
 * BOM, windows-1250), numbers and codes reach the callback as UTF-8.
 *
 * Formats:
 *  - plain text (any extension but .csv): one point per line, fields in the layout set by
 *    SetupTextImport, separated by the separator set there (" " = blanks and tabs);
 *  - CSV (.csv): number, X, Y, H, code separated by ";" or "," (the first data line decides;
 *    with ";" a decimal comma is accepted), fields may be double-quoted ("" for a quote).
 * Empty lines and lines starting with "#" are skipped. A missing height reads as 0 and a
 * missing code as empty. Lines over 64 KiB and lines holding NUL characters are skipped.
 */

#ifdef __cplusplus
extern "C" {
#endif

#if defined(TERVLINK_BUILD)
#define TERVLINK_API __attribute__((visibility("default")))
#else
#define TERVLINK_API
#endif

/* One point: number, code, X (northing), Y (easting), H. context is LoadPointBase's. */
typedef void (*TervPointCallback)(const char* number, const char* code, double x, double y,
                                  double h, void* context);

/*
 * Layout of plain text files, kept until the next call.
 *  skipInvalid:     1 = a line whose X, Y or H is not a number is skipped (header lines,
 *                   comments); 0 = such a value reads as 0.
 *  mergeSeparators: 1 = a run of separators counts as one.
 *  separator:       the separator character; " " means blanks and tabs.
 *  layout:          one letter per field: N number, X, Y, H, K code, "-" a field to ignore
 *                   (at most 32 letters; N, X and Y are required).
 * Returns 1, or 0 (and keeps the previous layout) when the layout is unusable.
 */
TERVLINK_API int SetupTextImport(unsigned char skipInvalid, unsigned char mergeSeparators,
                                 const char* separator, const char* layout);

/*
 * Reads the file at path and calls callback once per point, in file order, before it returns.
 * Returns the number of points, or -1 when the file cannot be opened. Never throws.
 */
TERVLINK_API int LoadPointBase(TervPointCallback callback, const char* path, void* context);

/*
 * Writes the file-dialog filter of the readable formats into buffer (descriptions and
 * patterns separated by "|", NUL-terminated). Returns the filter's length; when it does not
 * fit in size bytes the buffer receives an empty text.
 */
TERVLINK_API int ListPointFormats(char* buffer, int size);

#ifdef __cplusplus
}
#endif

#endif
