// Where an expression reads its tokens: the script's token stream, or the
// tokens of one preprocessor line.
#pragma once

#include <cstddef>
#include <vector>

#include "tools/rc/token.h"

namespace os2::rc {

class TokenSource {
 public:
  virtual ~TokenSource() = default;
  virtual const Token& peek(size_t ahead = 0) = 0;
  virtual Token next() = 0;
};

class VectorTokenSource : public TokenSource {
 public:
  VectorTokenSource(std::vector<Token> tokens, SourcePos end_pos);

  const Token& peek(size_t ahead = 0) override;
  Token next() override;

 private:
  std::vector<Token> m_tokens;
  size_t m_pos = 0;
  Token m_end;
};

}  // namespace os2::rc
