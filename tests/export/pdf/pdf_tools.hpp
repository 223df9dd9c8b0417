#pragma once
// Running the independent PDF readers (poppler's tools, qpdf) and reading what they print.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace tvk310_exporter::exports::pdf::test {

struct Output {
    int status = -1;
    std::string text;
};

// The command's exit status and what it printed on both streams.
inline Output run(const std::string& command) {
    Output out;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.text.append(buffer, n);
    const int status = pclose(pipe);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

// One row of `pdfimages -list`.
struct ListedImage {
    std::string page, num, type, width, height, color, comp, bpc, enc, interp, object, id, xppi,
        yppi;
};

// The rows of `pdfimages -list <pdf>` under its two header lines; `status` as the tool's.
inline std::vector<ListedImage> list_images(const std::filesystem::path& pdf,
                                            Output* output = nullptr) {
    const Output listed = run("pdfimages -list " + pdf.string());
    if (output) *output = listed;
    std::vector<ListedImage> rows;
    std::istringstream lines(listed.text);
    std::string line;
    for (int i = 0; i < 2 && std::getline(lines, line); ++i) {
    }
    while (std::getline(lines, line)) {
        std::istringstream f(line);
        ListedImage r;
        f >> r.page >> r.num >> r.type >> r.width >> r.height >> r.color >> r.comp >> r.bpc >>
            r.enc >> r.interp >> r.object >> r.id >> r.xppi >> r.yppi;
        rows.push_back(r);
    }
    return rows;
}

}  // namespace tvk310_exporter::exports::pdf::test
