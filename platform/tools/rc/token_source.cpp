/*
 * Serves a fixed list of tokens in order; once it is used up, peek and next keep yielding m_end,
 * placed at end_pos.
 */
#include "tools/rc/token_source.h"

namespace os2::rc {

VectorTokenSource::VectorTokenSource(std::vector<Token> tokens, SourcePos end_pos) : m_tokens(std::move(tokens)) {
  m_end.pos = std::move(end_pos);
}

const Token& VectorTokenSource::peek(size_t ahead) {
  return m_pos + ahead < m_tokens.size() ? m_tokens[m_pos + ahead] : m_end;
}

Token VectorTokenSource::next() {
  Token token = peek();
  if (m_pos < m_tokens.size()) ++m_pos;
  return token;
}

}  // namespace os2::rc
