// Resource packs read with libzip, and plain files, beside the executable.
#include "engine/pack/resources.h"

#include <sys/stat.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/sdl/log.h"
#include "engine/sdl/platform.h"
#include "util/text.h"

// Only backslashes become slashes and case is kept, so "Gfx\a.png" becomes "Gfx/a.png". Folding is
// left to the lookups.
std::string NormaliseResourceName(const std::string& name) {
  std::string out = name;
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

struct ResourceStore::Pack {
  zip_t* zip = nullptr;
  std::string path;
  std::unordered_map<std::string, zip_uint64_t> exact;   // normalised name
  std::unordered_map<std::string, zip_uint64_t> folded;  // and lower case
  bool failureLogged = false;

  ~Pack() {
    if (zip) zip_discard(zip);
  }

  // Logs the first failure of the pack only; one damaged pack must not
  // flood the log on every load.
  void Fail(const char* what, const std::string& member, const std::string& why) {
    if (failureLogged) return;
    failureLogged = true;
    LogLine("Resource pack %s: %s %s: %s", path.c_str(), what, member.c_str(), why.c_str());
  }

  // Reads member `index` whole into a fresh buffer with a zero byte after
  // it. Null on any failure, with *code the libzip error.
  char* Read(zip_uint64_t index, uint64_t* size, int* code, std::string* why) {
    *code = ZIP_ER_OK;
    zip_stat_t st;
    zip_stat_init(&st);
    // A member that libzip cannot stat, or whose size it does not know, is refused before anything
    // is allocated.
    if (zip_stat_index(zip, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
      *why = zip_strerror(zip);
      return nullptr;
    }
    // The claimed size is checked before the malloc below.
    if (st.size > MAX_RESOURCE_SIZE) {
      *why = "it claims " + std::to_string(st.size) + " bytes, more than the " +
             std::to_string(MAX_RESOURCE_SIZE >> 20) + " MB allowed";
      return nullptr;
    }
    zip_file_t* file = zip_fopen_index(zip, index, 0);
    if (!file) {
      *code = zip_error_code_zip(zip_get_error(zip));
      *why = zip_strerror(zip);
      return nullptr;
    }
    // One byte more than the member, for the terminating zero written at the end.
    char* data = static_cast<char*>(std::malloc(st.size + 1));
    uint64_t got = 0;
    bool ok = data != nullptr;
    while (ok && got < st.size) {
      // zip_fread may return fewer bytes than asked, and the loop continues from `got`. A result
      // of zero or less fails the read, so a member claiming 10 bytes that yields 6 and then 0 is
      // refused.
      const zip_int64_t n = zip_fread(file, data + got, st.size - got);
      if (n <= 0) {
        ok = false;
        break;
      }
      got += static_cast<uint64_t>(n);
    }
    // Reading to the end is what makes libzip check the CRC or the
    // authentication code; a member longer than it claims is damaged too.
    char extra;
    if (ok && zip_fread(file, &extra, 1) != 0) ok = false;
    if (!ok) {
      *code = zip_error_code_zip(zip_file_get_error(file));
      *why = data ? zip_file_strerror(file) : "out of memory";
      if (*code == ZIP_ER_OK) *why = "its size does not match the archive";
    }
    zip_fclose(file);
    if (!ok) {
      std::free(data);
      return nullptr;
    }
    data[st.size] = '\0';
    *size = st.size;
    return data;
  }
};

ResourceStore::ResourceStore() = default;
// Buffers handed out and never freed are released along with the store.
ResourceStore::~ResourceStore() {
  for (void* p : live_) std::free(p);
}

void ResourceStore::SetDirectory(const std::string& directory) {
  directory_ = directory;
  // "assets" and "assets/" both give "assets/", so names can be appended directly.
  if (!directory_.empty() && directory_.back() != '/') directory_ += '/';
}

std::string ResourceStore::Directory() const {
  // An empty directory means the executable's own.
  return directory_.empty() ? platform::ExecutableDirectory() : directory_;
}

std::string ResourceStore::PathOf(const std::string& name) const {
  const std::string normal = NormaliseResourceName(name);
  // A name that starts with a slash after normalising is a full path and skips the directory.
  // "gfx\a.png" instead becomes Directory() + "gfx/a.png".
  if (!normal.empty() && normal[0] == '/') return normal;
  return Directory() + normal;
}

bool ResourceStore::AttachPack(const char* file, const char* password) {
  if (!file || !*file) return false;
  const std::string path = PathOf(file);
  // Attaching a path again replaces its pack. The old one is dropped before opening, and the new
  // one goes to the end of the search order.
  for (size_t i = 0; i < packs_.size(); ++i)
    if (packs_[i]->path == path) {
      packs_.erase(packs_.begin() + static_cast<long>(i));
      break;
    }

  int error = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (!zip) {
    zip_error_t e;
    zip_error_init_with_code(&e, error);
    LogLine("Resource pack %s cannot be opened: %s", path.c_str(), zip_error_strerror(&e));
    zip_error_fini(&e);
    return false;
  }
  auto pack = std::make_unique<Pack>();
  pack->zip = zip;
  pack->path = path;
  // An empty password counts as none and clears libzip's default.
  zip_set_default_password(zip, password && *password ? password : nullptr);

  const zip_int64_t count = zip_get_num_entries(zip, 0);
  zip_int64_t probe = -1;
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    // Empty names and directory entries, which end in either kind of slash, are not indexed.
    if (!name || !*name || name[std::strlen(name) - 1] == '/' ||
        name[std::strlen(name) - 1] == '\\')
      continue;
    const std::string normal = NormaliseResourceName(name);
    // emplace keeps the first member of each name. If "A.png" and "a.png" both exist, each is
    // found by its exact name, and any other casing gets the one with the lower index.
    pack->exact.emplace(normal, static_cast<zip_uint64_t>(i));
    pack->folded.emplace(FoldName(normal), static_cast<zip_uint64_t>(i));
    zip_stat_t st;
    zip_stat_init(&st);
    // The first encrypted member found becomes the probe, so a pack with no encrypted members is
    // never probed.
    if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st) == 0 &&
        (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE && probe < 0)
      probe = i;
  }

  // One member read in full tells whether the password opens the pack.
  if (probe >= 0) {
    uint64_t size = 0;
    int code = 0;
    std::string why;
    char* data = pack->Read(static_cast<zip_uint64_t>(probe), &size, &code, &why);
    std::free(data);
    if (!data) {
      const char* member = zip_get_name(zip, static_cast<zip_uint64_t>(probe), ZIP_FL_ENC_RAW);
      // Only libzip's password codes reject the pack. Returning here destroys the pack, and with
      // it the archive is discarded.
      if (code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_NOPASSWD) {
        LogLine("Resource pack %s: wrong password", path.c_str());
        return false;
      }
      // An authentication failure looks like damage; either way the
      // pack's members will not load.
      pack->Fail("cannot read", member ? member : "?",
                 why + " (the pack is damaged or the password is wrong)");
    }
  }
  // A pack is attached even after any other probe failure. Fail has then used the pack's single
  // log line, so its later read failures are not logged.
  packs_.push_back(std::move(pack));
  return true;
}

void ResourceStore::DetachAll() {
  packs_.clear();
}

void* ResourceStore::Load(const char* name, uint32_t* size) {
  // The size reads 0 on every failure path.
  if (size) *size = 0;
  if (!name || !*name) return nullptr;
  const std::string normal = NormaliseResourceName(name);
  // Packs are searched in attach order, and within each pack the exact name is tried before the
  // folded one. A member that fails to read passes the search on to the next pack, and finally to
  // the plain file.
  for (auto& pack : packs_) {
    auto it = pack->exact.find(normal);
    if (it == pack->exact.end()) {
      it = pack->folded.find(FoldName(normal));
      if (it == pack->folded.end()) continue;
    }
    uint64_t length = 0;
    int code = 0;
    std::string why;
    char* data = pack->Read(it->second, &length, &code, &why);
    if (data) {
      // Recorded so that Free and the destructor accept it.
      live_.insert(data);
      if (size) *size = static_cast<uint32_t>(length);
      return data;
    }
    pack->Fail("cannot read", name, why);
  }
  return ReadFile(PathOf(name), size);
}

void* ResourceStore::ReadFile(const std::string& path, uint32_t* size) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return nullptr;
  struct stat st;
  char* data = nullptr;
  size_t length = 0;
  // Only regular files are read. A directory or device of that name gives null without a log line.
  if (fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode)) {
    length = static_cast<size_t>(st.st_size);
    if (static_cast<uint64_t>(st.st_size) > MAX_RESOURCE_SIZE) {
      LogLine("Resource file %s: %lld bytes, more than the %llu MB allowed", path.c_str(),
              static_cast<long long>(st.st_size),
              static_cast<unsigned long long>(MAX_RESOURCE_SIZE >> 20));
    } else {
      data = static_cast<char*>(std::malloc(length + 1));
      // A short read discards the buffer.
      if (data && std::fread(data, 1, length, file) != length) {
        std::free(data);
        data = nullptr;
      }
    }
  }
  std::fclose(file);
  if (!data) return nullptr;
  data[length] = '\0';
  live_.insert(data);
  if (size) *size = static_cast<uint32_t>(length);
  return data;
}

void ResourceStore::Free(void* data) {
  if (!data) return;
  auto it = live_.find(data);
  // Pointers this store did not hand out, or has already freed, are ignored.
  if (it == live_.end()) return;
  live_.erase(it);
  std::free(data);
}
