/* Loads the art resources the way the program does and draws them, on a grey and a blue ground,
   into wine-drawn.bmp, to see them as Windows draws them. Not part of the build. */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>

/* Paints a test canvas in main, then has save turn it into an uncompressed 24-bit BMP. The icons
   go in three columns, one per resource, and each is drawn twice, the second time 130 pixels lower
   on the blue ground, with the bitmap to the right of both. A resource that fails to load is
   reported on standard output and the rest still go on. */
static void save(HDC dc, HBITMAP bm, int w, int h, const char *path)
{
    BITMAPINFOHEADER bi = {sizeof bi, w, h, 1, 24, BI_RGB};
    /* BMP rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes, and (15 + 3) & ~3
       gives 16. */
    int stride = (w * 3 + 3) & ~3;
    BYTE *bits = malloc(stride * h);
    GetDIBits(dc, bm, 0, h, bits, (BITMAPINFO *)&bi, DIB_RGB_COLORS);
    BITMAPFILEHEADER fh = {0x4d42, sizeof fh + sizeof bi + stride * h, 0, 0, sizeof fh + sizeof bi};
    FILE *f = fopen(path, "wb");
    fwrite(&fh, sizeof fh, 1, f); fwrite(&bi, sizeof bi, 1, f); fwrite(bits, stride * h, 1, f);
    fclose(f);
    free(bits);
}

int main(void)
{
    HINSTANCE inst = GetModuleHandleA(NULL);
    HDC screen = GetDC(NULL), dc = CreateCompatibleDC(screen);
    int W = 560, H = 260;
    HBITMAP canvas = CreateCompatibleBitmap(screen, W, H);
    SelectObject(dc, canvas);
    RECT all = {0, 0, W, H};
    HBRUSH face = CreateSolidBrush(RGB(0xD4, 0xD0, 0xC8));
    HBRUSH blue = CreateSolidBrush(RGB(0x24, 0x5E, 0xDC));
    FillRect(dc, &all, face);
    RECT half = {0, 130, 190, 260};
    FillRect(dc, &half, blue);
    int ids[3] = {1, 153, 144}, sizes[3] = {16, 32, 48}, rows[3] = {10, 32, 70};
    for (int i = 0; i < 3; i++)
        for (int s = 0; s < 3; s++) {
            HICON ic = LoadImageA(inst, MAKEINTRESOURCEA(ids[i]), IMAGE_ICON, sizes[s], sizes[s], 0);
            printf("icon %d at %d: %s\n", ids[i], sizes[s], ic ? "ok" : "FAILED");
            if (!ic) continue;
            /* Width and height 0 without DI_DEFAULTSIZE draw the icon at its own size, so a
               wrongly sized icon shows as such. */
            DrawIconEx(dc, 10 + i * 60, rows[s], ic, 0, 0, 0, NULL, DI_NORMAL);
            DrawIconEx(dc, 10 + i * 60, 130 + rows[s], ic, 0, 0, 0, NULL, DI_NORMAL);
        }
    HICON big = LoadIconA(inst, MAKEINTRESOURCEA(1));
    HICON small = LoadImageA(inst, MAKEINTRESOURCEA(153), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                             GetSystemMetrics(SM_CYSMICON), 0);
    printf("LoadIcon 1: %s, small 153: %s\n", big ? "ok" : "FAILED", small ? "ok" : "FAILED");
    HBITMAP splash = LoadBitmapA(inst, MAKEINTRESOURCEA(156));
    /* Zeroed so that the line below prints 0x0 when the bitmap did not load. */
    BITMAP b = {0};
    if (splash) GetObjectA(splash, sizeof b, &b);
    printf("bitmap 156: %s %ldx%ld %d bpp\n", splash ? "ok" : "FAILED", b.bmWidth, b.bmHeight, b.bmBitsPixel);
    HDC sdc = CreateCompatibleDC(screen);
    SelectObject(sdc, splash);
    BitBlt(dc, 195, 10, 360, 240, sdc, 0, 0, SRCCOPY);
    save(dc, canvas, W, H, "wine-drawn.bmp");
    return 0;
}
